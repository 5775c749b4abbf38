// The demo's chapter menu: its tree lists the chapters marked in the global
// bits, a chapter chosen on it plays and comes back to the menu.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "fresh_demo.h"
#include "support/fixture_game.h"
#include "support/test_support.h"

namespace veskar {
namespace {

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DemoGame, TheChapterMenuPlaysAChosenChapterAndComesBack) {
    const test::FreshDemo demo;
    ASSERT_TRUE(demo.built()) << "build the demo target first";
    // The first night's three chapters have been reached; the menu is opened at once.
    test::FixtureGame(demo.path())
        .addOverrideScript("main", "*calc E901=1;E902=1;E903=1\n*chain chapters\n")
        .write();
    // The first night's bar opens its chapters; the second of them (塔の上) is
    // chosen; then clicks below the bars read through the chapter.
    std::string input = "1500 move 300 133\n1800 move 600 174\n2000 click left 600 174\n";
    for (int t = 2600; t < 24000; t += 300)
        input += std::to_string(t) + " click left 400 500\n";
    const auto inputPath = demo.path() / "tree.input";
    const auto tracePath = demo.path() / "tree.trace";
    std::ofstream(inputPath) << input;
    const auto run =
        test::runProgram(VESKAR_EXE, {"--headless", demo.path().string(), "--seed", "0", "--input",
                                      inputPath.string(), "--trace", tracePath.string(), "--until", "25000"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "") << "the demo's tree definition reads cleanly";

    const std::string trace = readText(tracePath);
    const std::size_t menu = trace.find("*seltree 0  => #29 1");
    ASSERT_NE(menu, std::string::npos) << trace;
    const std::size_t called = trace.find("selection tree: call tower", menu);
    ASSERT_NE(called, std::string::npos) << trace;
    const std::size_t chapter = trace.find("\ntower:", called);
    const std::size_t end = trace.find("*end  => #", chapter);
    ASSERT_NE(end, std::string::npos) << "the chapter plays to its end:\n" << trace.substr(called);
    const std::size_t back = trace.find("\nchapters:", end);
    ASSERT_NE(back, std::string::npos);
    EXPECT_NE(trace.find("*go menu", back), std::string::npos) << "after its seltree line";
    EXPECT_NE(trace.find("*seltree 0  => #29 1", back), std::string::npos) << "the menu is shown again";
    EXPECT_EQ(trace.find("\ntour:"), std::string::npos) << "nothing else was chosen";
}

} // namespace
} // namespace veskar
