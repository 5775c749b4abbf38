// vsktool web: the game folder as the browser page loads it, without the
// player's files, with a manifest that names every file exactly once.

#include <gtest/gtest.h>

#include <fstream>

#include "support/test_support.h"

namespace veskar {
namespace {

namespace fs = std::filesystem;
using test::readText;
using test::runVsktool;
using test::TempDir;

// Creates the parent folders and writes in binary mode, so each file's size is exactly the length
// given. The manifest's byte total below depends on that.
void writeFile(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A played game folder: the game's files, and what playing left beside them.
void writePlayedGame(const fs::path& game) {
    writeFile(game / "vk_data.vsk", "scripts");
    writeFile(game / "vk_gra.vsk", "pictures");
    writeFile(game / "movies/op.mpg", "movie");
    // A non-ASCII folder and file name must pass through to the copy and the manifest unchanged.
    writeFile(game / "音声/声.ogg", "voice");
    // The double quotes in this name must come out escaped in the manifest.
    writeFile(game / "say \"hi\".txt", "quoted");
    writeFile(game / "panic.bmp", "panic");
    // From here on are the files a played game leaves behind: the save folder, saved data, a
    // temporary and a damaged copy, a probe file and a .git folder. None of them are copied.
    writeFile(game / "save/save01.dat", "slot");
    writeFile(game / "save0.dat", "global");
    writeFile(game / "kaiso.dat", "records");
    writeFile(game / "save0.dat.tmp4242", "cut-off write");
    writeFile(game / "kaiso.dat.damaged.1", "kept damaged");
    writeFile(game / ".veskar-probe77", "");
    writeFile(game / ".git/config", "");
    // An existing manifest.json is replaced by the written one and is not listed as a game file.
    writeFile(game / "manifest.json", "an old one");
}

TEST(WebCommand, WritesTheGameWithoutThePlayersFilesAndListsEveryFile) {
    TempDir dir;
    const fs::path game = dir.path() / "game", out = dir.path() / "site/mygame";
    writePlayedGame(game);

    const auto run = runVsktool({"web", game.string(), out.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Six of the fourteen files written are copied; the rest are the player's files.
    EXPECT_NE(run.err.find("wrote 6 files"), std::string::npos) << run.err;
    // The page address takes the game's name from the last part of the output folder, mygame.
    EXPECT_NE(run.err.find("index.html?game=mygame"), std::string::npos) << run.err;

    // bytes is the sum of the six copies: 5 + 5 + 6 + 7 + 8 + 5 = 36. Names are sorted in byte
    // order, so 音声 comes after the ASCII names, and each inner quote is written as \".
    EXPECT_EQ(readText(out / "manifest.json"), "{\"writer\": \"vsktool web\",\n"
                                               " \"bytes\": 36,\n"
                                               " \"files\": [\n"
                                               "  \"movies/op.mpg\",\n"
                                               "  \"panic.bmp\",\n"
                                               "  \"say \\\"hi\\\".txt\",\n"
                                               "  \"vk_data.vsk\",\n"
                                               "  \"vk_gra.vsk\",\n"
                                               "  \"音声/声.ogg\"\n"
                                               " ]\n"
                                               "}\n");
    EXPECT_EQ(readText(out / "音声/声.ogg"), "voice");
    EXPECT_EQ(readText(out / "movies/op.mpg"), "movie");
    for (const char* left : {"save", "save0.dat", "kaiso.dat", "save0.dat.tmp4242", "kaiso.dat.damaged.1",
                             ".veskar-probe77", ".git"})
        EXPECT_FALSE(fs::exists(out / left)) << left;
    // Nothing is left beside the folder either.
    EXPECT_EQ(std::distance(fs::directory_iterator(out.parent_path()), fs::directory_iterator()), 1);
}

TEST(WebCommand, ReplacesAFolderItWroteBeforeWhole) {
    TempDir dir;
    const fs::path game = dir.path() / "game", out = dir.path() / "out";
    writePlayedGame(game);
    ASSERT_EQ(runVsktool({"web", game.string(), out.string()}).exitCode, 0);

    fs::remove(game / "panic.bmp");
    writeFile(game / "vk_gra.vsk", "new pictures");
    // The second run names the same folder with a trailing slash, and it must still count as the
    // folder written before.
    const auto again = runVsktool({"web", game.string(), out.string() + "/"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    // A file removed from the game disappears from the copy and from its manifest, and a changed
    // file is replaced.
    EXPECT_FALSE(fs::exists(out / "panic.bmp"));
    EXPECT_EQ(readText(out / "vk_gra.vsk"), "new pictures");
    EXPECT_EQ(readText(out / "manifest.json").find("panic.bmp"), std::string::npos);
    // dir holds just game and out, so the old copy was not kept beside the new one.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST(WebCommand, RefusesBadFoldersAndChangesNothing) {
    TempDir dir;
    const fs::path d = dir.path();
    writePlayedGame(d / "game");
    writeFile(d / "notgame/readme.txt", "");
    writeFile(d / "taken/index.html", "someone's page");
    // A plain file given as the output counts as existing and not empty.
    writeFile(d / "file", "");
    const std::string game = (d / "game").string();
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // Exit code 2 is for a wrong command line. Exit code 1 is for folders that cannot be used:
    // missing, without vk_data.vsk, occupied, or overlapping the game folder either way.
    const Case cases[] = {
        {{"web", game}, 2, "give the game folder and the folder to write"},
        {{"web", "--zip", game, (d / "o").string()}, 2, "unknown option '--zip'"},
        {{"web", (d / "missing").string(), (d / "o").string()}, 1, "is not a folder"},
        {{"web", (d / "notgame").string(), (d / "o").string()}, 1, "it has no vk_data.vsk"},
        {{"web", game, (d / "taken").string()}, 1, "exists and is not empty"},
        {{"web", game, (d / "file").string()}, 1, "exists and is not empty"},
        {{"web", game, (d / "game/web").string()}, 1, "is inside the game folder"},
        {{"web", game, game}, 1, "is inside the game folder"},
        {{"web", game, d.string()}, 1, "the game folder is inside"},
    };
    // Every case must fail before writing anything, as the checks after the loop confirm.
    for (const auto& c : cases) {
        const auto run = runVsktool(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back() << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // The page in taken is untouched, and no case created o or game/web.
    EXPECT_EQ(readText(d / "taken/index.html"), "someone's page");
    EXPECT_FALSE(fs::exists(d / "o"));
    EXPECT_FALSE(fs::exists(d / "game/web"));
}

TEST(WebCommand, RefusesANameThatIsNotUtf8) {
    TempDir dir;
    const fs::path game = dir.path() / "game", out = dir.path() / "out";
    writePlayedGame(game);
    // Bytes that are not valid UTF-8, used as a file name, are enough to refuse the whole copy.
    writeFile(game / "\x89\xb9.ogg", "a Shift-JIS name"); // 音
    const auto run = runVsktool({"web", game.string(), out.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("the name is not UTF-8"), std::string::npos) << run.err;
    // The refusal comes before the output folder is created.
    EXPECT_FALSE(fs::exists(out));
}

} // namespace
} // namespace veskar
