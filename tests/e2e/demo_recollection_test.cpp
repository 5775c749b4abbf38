// The demo played to its end, then started again: from the title the
// recollection menu shows the scenes the story met, a double click replays
// one, and the menu comes back when it ends. Checked by the trace and by the
// menu's frame (tests/e2e/reference/; VESKAR_UPDATE_REFERENCES=1 rewrites it).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "backends/headless/png_writer.h"
#include "fresh_demo.h"
#include "support/test_support.h"
#include "whole_play_input.h"

namespace veskar {
namespace {

namespace fs = std::filesystem;
constexpr const char* kFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

using test::readText;

void compareWithReference(const fs::path& shot, const std::string& name) {
    const fs::path reference = fs::path(VESKAR_SOURCE_DIR) / "tests" / "e2e" / "reference" / (name + ".png");
    if (std::getenv("VESKAR_UPDATE_REFERENCES") != nullptr) {
        fs::copy_file(shot, reference, fs::copy_options::overwrite_existing);
        return;
    }
    const auto got = readPng(shot);
    const auto want = readPng(reference);
    ASSERT_TRUE(got.has_value()) << got.error();
    if (!want || !(*got == *want)) {
        const fs::path keep = reference.parent_path() / (name + ".actual.png");
        fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
        ADD_FAILURE() << name << " differs from its reference (or it is missing); actual frame written to "
                      << keep;
    }
}

// The title (the demo opens on it), "回想" (the fifth of the title's
// bars: its place moves when the title gets more), then a double click on
// "塔の上" (the list's second scene) and clicks through its pages.
std::string titleThenReplay() {
    std::string text = "9000 move 400 262\n"
                       "9100 click left 400 262\n10000 move 200 175\n10100 click left 200 175\n"
                       "10200 click left 200 175\n";
    for (int t = 11000; t < 20000; t += 500)
        text += std::to_string(t) + " click left 400 300\n";
    return text;
}

TEST(DemoGame, TheRecollectionMenuReplaysASceneMetInTheStory) {
    if (!fs::exists(kFontFile)) GTEST_SKIP() << kFontFile << " is missing (fonts-ipafont-gothic)";
    const test::FreshDemo demo;
    ASSERT_TRUE(demo.built()) << "build the demo target first";
    const fs::path& game = demo.path();
    const fs::path first = game / "first.input", second = game / "second.input";
    std::ofstream(first) << test::wholePlayInput();
    std::ofstream(second) << titleThenReplay();

    const auto story = test::runProgram(VESKAR_EXE, {"--headless", game.string(), "--skip", "--seed", "0",
                                                     "--input", first.string(), "--until", "600000"});
    ASSERT_EQ(story.exitCode, 0) << story.err;

    const fs::path trace = game / "second.trace";
    const auto run =
        test::runProgram(VESKAR_EXE, {"--headless", game.string(), "--seed", "0", "--font", kFontFile,
                                      "--input", second.string(), "--trace", trace.string(), "--until",
                                      "22000", "--screenshot", "9900:" + (game / "menu.png").string(),
                                      "--screenshot", "11400:" + (game / "replay.png").string(),
                                      "--screenshot", "21000:" + (game / "back.png").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string got = readText(trace);
    const std::size_t menu = got.find(": *kaisou  => #56 1");
    const std::size_t replay = got.find("  ! recollection replay 1: k_TOWER");
    // The first line of the tower's own script that ends it, wherever that line moves to.
    const auto towerEnd = [&got](std::size_t from) {
        for (std::size_t at = got.find("\ntower:", from); at != std::string::npos;
             at = got.find("\ntower:", at + 1)) {
            const std::string_view line(got.data() + at + 1, got.find('\n', at + 1) - at - 1);
            if (line.ends_with(": *end  => #15 1")) return at + 1;
        }
        return std::string::npos;
    };
    const std::size_t scene = towerEnd(replay);
    const std::size_t end = got.find("*end  => #15 1", got.find("k_TOWER:", scene));
    const std::size_t back = got.find("  ! recollection menu again");
    ASSERT_NE(menu, std::string::npos) << got;
    EXPECT_LT(menu, replay);
    EXPECT_LT(replay, scene);
    EXPECT_LT(scene, end);
    EXPECT_LT(end, back);
    EXPECT_NE(back, std::string::npos) << got;
    // Nothing runs after the menu is back: it waits for the player.
    EXPECT_TRUE(got.ends_with("  ! recollection menu again\n")) << got.substr(got.size() - 200);

    // The menu as it opened: the first night's group with its two scenes;
    // the same when the replay has come back; the scene itself in between.
    compareWithReference(game / "menu.png", "demo-recollection-menu");
    const auto shownMenu = readPng(game / "menu.png");
    const auto shownBack = readPng(game / "back.png");
    const auto shownReplay = readPng(game / "replay.png");
    ASSERT_TRUE(shownMenu && shownBack && shownReplay);
    EXPECT_EQ(*shownMenu, *shownBack);
    EXPECT_NE(*shownMenu, *shownReplay);
}

} // namespace
} // namespace veskar
