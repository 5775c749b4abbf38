// What the game chooser asks before it starts a folder: whether it holds a
// game, its title, and why not, in the words start-up uses.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "core/diagnostics.h"
#include "shell/game_folder.h"
#include "support/fixture_game.h"

namespace veskar {
namespace {

// Each case builds a fixture game that always has a script "main", adds "_config" and a one-entry
// "vk_gra.vsk" as the case asks, and writes it to disk. Inspection must succeed and return the
// title from the definition. A definition without a TITLE line and a game with no definition both
// give an empty title, and no case may write anything to the diagnostics stream.
TEST(GameFolder, AGameIsReadWithItsTitle) {
    struct Case {
        const char* what;
        // A null pointer adds no "_config" script at all, which differs from adding an empty one.
        const char* config; // none: the game has no definition
        // When false, no "vk_gra.vsk" entry is added. The disc case still expects success because
        // its definition carries VKD_GRA.
        bool pictures;
        std::string title;
    };
    const Case cases[] = {
        {"a title", "TITLE:灯台の夜\nGAME_ID:lh\n", true, "灯台の夜"},
        {"no title", "GAME_ID:lh\n", true, ""},
        {"no definition at all", nullptr, true, ""},
        // Pictures declared on a disc are found through the player's disc
        // folder, which start-up judges.
        {"pictures on a disc", "TITLE:disc\nVKD_GRA:1\n", false, "disc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::FixtureGame game;
        game.addScript("main", "テスト\n");
        if (c.config) game.addScript("_config", c.config);
        // A single entry named "A01" holding one byte is enough for the picture archive to exist.
        if (c.pictures) game.addEntry("vk_gra.vsk", "A01", std::string_view("x"));
        std::ostringstream err;
        // Diagnostics writes into err, so the empty-string check at the end of the loop catches
        // any warning the inspection emits, even on success.
        Diagnostics diagnostics(&err);
        const auto result = inspectGameFolder(game.write(), diagnostics);
        // ASSERT ends this case on failure, so result-> is never read from an error. The streamed
        // detail shows why the folder was refused.
        ASSERT_TRUE(result) << result.error().detail;
        EXPECT_EQ(result->title, c.title);
        EXPECT_EQ(err.str(), "");
    }
}

// Each case shapes a fresh folder in its own temp directory. Inspection must then fail with two
// texts: a detail that names the path, and a reason in the words start-up shows. Both must match
// exactly. A damaged archive and an archive without "main" give the same pair of texts.
TEST(GameFolder, AFolderThatIsNoGameSaysWhy) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        std::string detail; // DIR stands for the folder
        std::string reason;
    };
    // Binary mode writes the bytes unchanged. The unnamed stream is flushed and closed at the end
    // of the statement, before inspection runs.
    const auto writeFile = [](const std::filesystem::path& path, std::string_view bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    };
    const Case cases[] = {
        {"no such folder", [](const std::filesystem::path& d) { std::filesystem::remove_all(d); },
         "the game folder DIR does not exist", "フォルダがありません。"},
        {"an empty folder", [](const std::filesystem::path&) {}, "DIR/vk_data.vsk is missing",
         "vk_data.vsk がありません。ゲームのフォルダではないようです。"},
        {"a damaged script archive",
         [&](const std::filesystem::path& d) { writeFile(d / "vk_data.vsk", "garbage"); },
         "DIR/vk_data.vsk holds no script 'main'",
         "vk_data.vsk にスクリプト main がありません。壊れているかもしれません。"},
        {"no script main",
         [](const std::filesystem::path& d) { test::FixtureGame(d).addScript("other", "x\n").write(); },
         "DIR/vk_data.vsk holds no script 'main'",
         "vk_data.vsk にスクリプト main がありません。壊れているかもしれません。"},
        {"a definition that does not read",
         [](const std::filesystem::path& d) {
             // The definition fails to parse, so the detail holds no DIR. The reason repeats the
             // same parse message after naming the definition.
             test::FixtureGame(d).addScript("main", "x\n").addScript("_config", "FONT_SIZE:big\n").write();
         },
         "_config: 'big' は整数ではありません",
         "ゲームの定義 _config が読めません: 'big' は整数ではありません"},
        {"no pictures",
         [](const std::filesystem::path& d) { test::FixtureGame(d).addScript("main", "x\n").write(); },
         "DIR/vk_gra.vsk is missing", "vk_gra.vsk がありません。ゲームのフォルダではないようです。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir temp;
        const auto dir = temp.path() / "game";
        // Created before make runs, so "an empty folder" is truly empty and "no such folder" has a
        // folder to remove.
        std::filesystem::create_directories(dir);
        c.make(dir);
        std::ostringstream err;
        Diagnostics diagnostics(&err);
        const auto result = inspectGameFolder(dir, diagnostics);
        ASSERT_FALSE(result);
        std::string detail = c.detail;
        // Only the first DIR is replaced, which is enough because each detail holds at most one. A
        // detail with no DIR, like the _config case, is compared as written.
        if (const auto at = detail.find("DIR"); at != std::string::npos) detail.replace(at, 3, dir.string());
        EXPECT_EQ(result.error().detail, detail);
        EXPECT_EQ(result.error().reason, c.reason);
    }
}

} // namespace
} // namespace veskar
