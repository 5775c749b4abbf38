// Saving in one headless run and loading in the next: the list is driven by
// the input file's dialog lines, and the loaded game goes on exactly as the
// run that saved it.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/test_support.h"

namespace veskar {
namespace {
namespace fs = std::filesystem;

using test::readText;

// The trace from the first line that holds `marker`.
std::string traceFrom(const std::string& trace, std::string_view marker) {
    // `rfind` backs up to the start of the line that holds the marker. If the marker is on the
    // first line, `rfind` returns npos, npos + 1 wraps to 0, and the whole trace is returned.
    const auto at = trace.find(marker);
    // An empty result means the marker is absent; the caller asserts it is not empty.
    if (at == std::string::npos) return {};
    return trace.substr(trace.rfind('\n', at) + 1);
}

// The game opens the load list first, plays a page, opens the save list,
// then plays on for three pages.
constexpr std::string_view kMain = "*load\n"
                                   "!V001=5\n"
                                   "*title Chapter 2\n"
                                   "first page\n"
                                   "\\\n"
                                   "*save\n"
                                   "after the save [?V001]\n"
                                   "!V001=V001+1\n"
                                   "\\\n"
                                   "next [?V001]\n"
                                   "\\\n"
                                   "last\n"
                                   "\\\n";

// Writes the input under `name` and runs skip mode with seed 0 and an 8000 ms limit. Identical
// settings let two runs' traces be compared line for line.
test::ProcessResult play(const fs::path& game, const fs::path& dir, std::string_view name,
                         std::string_view input) {
    std::ofstream(dir / (std::string(name) + ".input")) << input;
    // Skip mode held on turns the pages.
    return test::runProgram(VESKAR_EXE, {"--headless", game.string(), "--seed", "0", "--skip", "--until",
                                         "8000", "--input", (dir / (std::string(name) + ".input")).string(),
                                         "--trace", (dir / (std::string(name) + ".trace")).string()});
}

TEST(HeadlessSaves, ASavedGameLoadedInTheNextRunGoesOnAsTheRunThatSavedIt) {
    test::FixtureGame game;
    game.addScript("main", kMain).addEntry("vk_gra.vsk", "blank", "x");
    const fs::path dir = game.write();
    test::TempDir out;

    // The load list opens first, and loading slot 3 there is refused because no save exists yet;
    // `dialog cancel` then closes it. At the `*save` list, the comment is set before slot 3 is
    // saved.
    const auto saving = play(dir, out.path(), "saving",
                             std::string("dialog load 3\ndialog cancel\ndialog comment 3 before the end\n"
                                         "dialog save 3\n"));
    ASSERT_EQ(saving.exitCode, 0) << saving.err;
    EXPECT_NE(saving.err.find("veskar: dialog ロード: no saved games"), std::string::npos) << saving.err;
    EXPECT_NE(saving.err.find("veskar: dialog ロード: slot 3 is empty"), std::string::npos) << saving.err;
    EXPECT_NE(saving.err.find("veskar: dialog セーブ: slot 3\n"), std::string::npos) << saving.err;
    // Saving writes the slot file under `save/` and also `save0.dat` beside the game.
    ASSERT_TRUE(fs::exists(dir / "save" / "save03.dat"));
    ASSERT_TRUE(fs::exists(dir / "save0.dat"));

    const auto loading = play(dir, out.path(), "loading", "dialog load 3\n");
    ASSERT_EQ(loading.exitCode, 0) << loading.err;
    // A row of the load list shows the title set by `*title` and the comment typed in the saving
    // run.
    EXPECT_NE(loading.err.find(" |  Chapter 2 | before the end"), std::string::npos)
        << "the list shows the slot's title and comment:\n"
        << loading.err;

    // The loaded game resumes right after `*save`, so from "after the save" on, both traces must
    // match, including the variable values they print.
    const std::string saved = traceFrom(readText(out.path() / "saving.trace"), "after the save");
    const std::string loaded = traceFrom(readText(out.path() / "loading.trace"), "after the save");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(readText(out.path() / "loading.trace").find("first page"), std::string::npos)
        << "the loaded game did not start over";
}

TEST(HeadlessSaves, ADamagedSlotIsRefusedWithOneLineAndTheGamePlaysOn) {
    test::FixtureGame game;
    game.addScript("main", kMain).addEntry("vk_gra.vsk", "blank", "x");
    const fs::path dir = game.write();
    test::TempDir out;
    ASSERT_EQ(play(dir, out.path(), "saving", "dialog cancel\ndialog save 3\n").exitCode, 0);
    // Cutting the slot file to 1000 bytes makes its size differ from the size a slot file must
    // have.
    fs::resize_file(dir / "save" / "save03.dat", 1000);

    const auto loading = play(dir, out.path(), "loading", "dialog load 3\n");
    ASSERT_EQ(loading.exitCode, 0) << loading.err;
    // The engine names the file and both sizes in one line. The host also shows the message-box
    // text, and the game then starts from its first page.
    const std::string said = "veskar: " + (dir / "save" / "save03.dat").string() +
                             " cannot be loaded: a slot file holds 220738 bytes, this one 1000\n";
    EXPECT_NE(loading.err.find(said), std::string::npos) << loading.err;
    EXPECT_NE(loading.err.find("このセーブデータは読み込めません。"), std::string::npos) << loading.err;
    EXPECT_NE(readText(out.path() / "loading.trace").find("first page"), std::string::npos)
        << "the game went on from its start";
}

} // namespace
} // namespace veskar
