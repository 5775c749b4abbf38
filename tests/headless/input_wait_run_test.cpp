// Headless runs without a time limit never hang: a game that waits for the
// player with no input left stops the run where it waits, and choices are
// taken by themselves when --skip or --choices says so.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace veskar {
namespace {

namespace fs = std::filesystem;

// A page, a choice of two, and a page for each answer.
constexpr const char* kChoiceGame = "first page\n"
                                    "\\\n"
                                    "*select\n"
                                    "{sea\n"
                                    "!V001=1\n"
                                    "{hills\n"
                                    "!V001=2\n"
                                    "}\n"
                                    "answer [?V001]\n"
                                    "\\\n"
                                    "*exitgame\n";

using test::readText;

struct WaitCase {
    const char* name;
    const char* script;
    std::vector<std::string> options;
    int exitCode;
    std::string err;   // a line stderr must hold
    std::string trace; // a line the trace must hold, or empty
};

TEST(HeadlessInputWait, ARunWithNoInputLeftStopsWhereTheGameWaitsOrTakesTheChoice) {
    const WaitCase cases[] = {
        {"a page end",
         "one\n\\\ntwo\n\\\n",
         {},
         5,
         "main:2: error: waiting for a click, no input left\n",
         ""},
        {"a choice",
         kChoiceGame,
         {"--input", "@clicks"},
         5,
         "main:3: error: waiting for a choice, no input left\n",
         ""},
        {"skip takes the first",
         kChoiceGame,
         {"--skip"},
         0,
         "veskar: main:3: took choice 1 of 2 (sea)\n",
         "!V001=1"},
        {"--choices takes its own",
         kChoiceGame,
         {"--skip", "--choices", "2"},
         0,
         "veskar: main:3: took choice 2 of 2 (hills)\n",
         "!V001=2"},
        // Without skip the page after the choice waits for a click again.
        {"--choices without skip",
         kChoiceGame,
         {"--choices", "2", "--input", "@clicks"},
         5,
         "veskar: main:3: took choice 2 of 2 (hills)\nmain:10: error: waiting for a click, no input left\n",
         "!V001=2"},
        {"a choice not offered",
         kChoiceGame,
         {"--skip", "--choices", "3"},
         5,
         "main:3: error: --choices asks for choice 3, the game offers 2\n",
         ""},
        {"numbers left over",
         kChoiceGame,
         {"--skip", "--choices", "1,2"},
         0,
         "veskar: warning: --choices: 1 of its numbers left unused; the run took 1 choices\n",
         "!V001=1"},
        {"a time limit waits it out", kChoiceGame, {"--until", "3000"}, 0, "", ""},
        {"a hidden window",
         "!S028=1\n*tw_set 1\none\n\\\ntwo\n\\\n",
         {"--input", "@hide"},
         5,
         "main:4: error: waiting for a click to show the message window again, no input left\n",
         ""},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game;
        game.addScript("main", c.script).addEntry("vk_gra.vsk", "blank", "x");
        const fs::path dir = game.write();
        // Clicks on the first page only: the input is used up before the choice.
        std::ofstream(dir / "clicks.txt") << "500 click left 400 300\n";
        std::ofstream(dir / "hide.txt") << "500 key down W\n510 key up W\n";
        std::vector<std::string> args = {"--headless", dir.string(), "--trace", (dir / "t.txt").string()};
        for (const std::string& option : c.options)
            args.push_back(option.starts_with("@") ? (dir / (option.substr(1) + ".txt")).string() : option);
        const auto run = test::runProgram(VESKAR_EXE, args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        if (!c.trace.empty()) {
            const std::string trace = readText(dir / "t.txt");
            EXPECT_NE(trace.find(c.trace), std::string::npos) << trace;
            if (c.exitCode == 0) {
                EXPECT_NE(trace.find("*exitgame"), std::string::npos) << "the run plays to the end";
            }
        }
    }
}

TEST(HeadlessInputWait, BadChoiceListsAreUsageErrors) {
    for (const char* list : {"", "0", "1,,2", "2,x", "33", "-1"}) {
        SCOPED_TRACE(list);
        const auto run = test::runProgram(VESKAR_EXE, {"--headless", "nowhere", "--choices", list});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("--choices needs choice numbers from 1 to 32, such as 1,3,2"),
                  std::string::npos)
            << run.err;
    }
}

// The guide's check command finishes on the demo: every choice, the click
// map and the island's map are taken by themselves.
TEST(HeadlessInputWait, TheGuidesCheckCommandPlaysTheDemoToItsEnd) {
    const fs::path built = fs::path(VESKAR_BINARY_DIR) / "games" / "demo";
    if (!fs::exists(built / "vk_data.vsk")) GTEST_SKIP() << "the demo is not built";
    test::TempDir dir;
    for (const auto& entry : fs::directory_iterator(built)) {
        const auto name = entry.path().filename().string();
        if (name.starts_with("vk_") || name == "movies")
            fs::copy(entry.path(), dir.path() / name, fs::copy_options::recursive);
    }
    const auto run = test::runProgram(VESKAR_EXE, {"--headless", dir.path().string(), "--skip", "--trace",
                                                   (dir.path() / "t.txt").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(readText(dir.path() / "t.txt").ends_with("*exitgame  => #49 1\n"));
    // The island's map is walked by its exits, wherever its lines stand.
    EXPECT_NE(run.err.find("veskar: island:"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("(exit 1)\n"), std::string::npos) << run.err;
}

} // namespace
} // namespace veskar
