// The demo played with the keyboard alone: from its title to its credits,
// then, started again, every extra of the title screen: the chapter menu
// (a chapter chosen and played, Escape back from a second column, back to
// the title), the gallery (a picture and its variant, Escape back to the
// page, the scene list through its mode button, a scene replayed, Escape out)
// and the recollection menu (a scene played by Return, Escape out), and the
// end by the title's last bar. No input line moves or clicks the mouse.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fresh_demo.h"
#include "support/test_support.h"
#include "whole_play_input.h"

namespace veskar {
namespace {

namespace fs = std::filesystem;

using test::readText;

// Each step: a time and the keys pressed from then on, 100 ms apart. On the
// title, Up goes one bar up from the one under the pointer: six of them reach
// the first bar from anywhere.
struct Step {
    int time;
    std::vector<std::string> keys;
};

std::string inputOf(std::initializer_list<Step> steps) {
    std::string text;
    for (const Step& s : steps) {
        int t = s.time;
        for (const std::string& key : s.keys) {
            text += test::keyAt(t, key);
            t += 100;
        }
    }
    return text;
}

// A chapter or a replayed scene read through, a Return every `period` ms
// for ten seconds. The Returns left over when it has ended do nothing on the
// screen it comes back to: nothing is lit there until the pointer moves.
std::string readThrough(int from, int period) {
    std::string text;
    for (int t = from; t < from + 10000; t += period)
        text += test::keyAt(t, "Return");
    return text;
}

std::string extrasInput() {
    return inputOf({
               // The title's third bar: 場面えらび.
               {2000, {"Up", "Up", "Up", "Up", "Up", "Up", "Down", "Down", "Return"}},
               // The first night's bar, into its chapters, the second (塔の上).
               {4000, {"Down", "Right", "Down", "Return"}},
               // Back on the menu: into a second column and out by Escape, then
               // down to the last bar, back to the title.
               {15000, {"Down", "Right", "Escape", "Down", "Down", "Return"}},
               // The fourth bar: the gallery. Its first picture, the variant,
               // Escape back to the page; down and right to the scenes' mode button.
               {17500, {"Up", "Up", "Up", "Up", "Up", "Up", "Down", "Down", "Down", "Return"}},
               {19000, {"Right", "Return"}},
               {19600, {"Return"}},
               {20000, {"Escape"}},
               {21000, {"Down", "Right", "Return"}},
               // The second scene (塔の上) replayed; Escape leaves the view.
               {22500, {"Up", "Right", "Return"}},
               {34000, {"Escape"}},
               // The fifth bar: the recollection menu; down its tabs to the
               // first scene, right to 塔の上, Return plays it; Escape leaves.
               {36000, {"Up", "Up", "Up", "Up", "Up", "Up", "Down", "Down", "Down", "Down", "Return"}},
               {38000, {"Down", "Down", "Down", "Right", "Return"}},
               {52000, {"Escape"}},
               // The last bar: the end.
               {54000, {"Down", "Return"}},
           }) +
           readThrough(4600, 300) + readThrough(23000, 300) + readThrough(38800, 400);
}

TEST(DemoGame, PlaysFromTitleToCreditsAndEveryExtraByKeysAlone) {
    const test::FreshDemo demo;
    ASSERT_TRUE(demo.built()) << "build the demo target first";
    const fs::path& game = demo.path();
    const fs::path work = game / "run";
    fs::create_directories(work);

    // The story, read page by page (no skip mode) to its end.
    std::ofstream(work / "play.input") << test::wholePlayInput();
    const auto play = test::runProgram(VESKAR_EXE, {"--headless", game.string(), "--seed", "0", "--input",
                                                    (work / "play.input").string(), "--trace",
                                                    (work / "play.trace").string(), "--until", "600000"});
    ASSERT_EQ(play.exitCode, 0) << play.err;
    const std::string story = readText(work / "play.trace");
    EXPECT_TRUE(story.starts_with("main:")) << story.substr(0, 300);
    const std::size_t title = story.find("\nSTITLE:");
    const std::size_t names = story.find("*setname");
    ASSERT_NE(title, std::string::npos);
    EXPECT_LT(title, names) << "the title comes before the names are asked";
    for (const char* step : {"! map: reached place 2", "! map: reached place 3", "*special 5"})
        EXPECT_NE(story.find(step), std::string::npos) << step;
    EXPECT_TRUE(story.ends_with("*exitgame  => #49 1\n")) << story.substr(story.size() - 400);

    // Started again: every extra of the title.
    std::ofstream(work / "extras.input") << extrasInput();
    const auto run = test::runProgram(VESKAR_EXE, {"--headless", game.string(), "--seed", "0", "--input",
                                                   (work / "extras.input").string(), "--trace",
                                                   (work / "extras.trace").string(), "--until", "70000"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string trace = readText(work / "extras.trace");
    std::size_t at = 0;
    for (const char* step :
         {"selection tree: call tower", "\ntower:", "\nchapters:", "\nSTITLE:", "*viewer VIEW_1",
          "\nTOWER:1@0", "\nSTITLE:", "*kaisou", "\nk_TOWER:1@0", "\nSTITLE:", "*exitgame  => #49 1\n"}) {
        const std::size_t next = trace.find(step, at);
        ASSERT_NE(next, std::string::npos) << "'" << step << "' after offset " << at << " of:\n" << trace;
        at = next + 1;
    }
    EXPECT_EQ(trace.find("*setname"), std::string::npos) << "no new game was started";
}

} // namespace
} // namespace veskar
