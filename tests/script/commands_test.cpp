// The command keywords and the commands the dispatcher runs itself.

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "core/bounded_numbers.h"
#include "script/command_table.h"
#include "script_rig.h"
#include "shell/engine.h"

namespace veskar {
namespace {
using test::ScriptRig;

// Each case names the row matchCommand should find for a line, or none, and the offset
// commandArgsAt gives, counting the leading sigil. For "*se SE01" the row "se " and the sigil make
// 4. For "*animq 3" the q form adds one, giving 7 against 6 for "*anim 3". The uppercase
// "*EXITGAME" finding "exitgame" rather than "exit" shows that matching ignores case and prefers
// that row. Every case with an argsAt of 0 is one whose line the test expects to carry no
// arguments, "*endroll" included.
TEST(CommandTable, MatchesKeywordsInTableOrder) {
    struct Case {
        const char* line;
        const char* keyword; // nullptr: no match
        // Offset of the arguments in the line, or 0 for the cases listed with none.
        int argsAt;
    } cases[] = {
        {"*EXITGAME", "exitgame", 0},
        {"*exit", "exit", 0},
        {"@Gra bg01", "gra ", 5},
        {"*gra", nullptr, 0}, // the blank is part of the keyword
        {"*anim 3", "anim", 6},
        {"*animq 3", "anim", 7}, // the "q" form
        {"*seloop SE01", "seloop ", 8},
        {"*se SE01", "se ", 4},
        {"*seoff", "seoff", 0},
        {"*bg_anim x", "bg_anim", 9},
        {"*bg x", "bg ", 4},
        {"*sroll", "sroll", 0},
        {"*scroll 1", "scroll ", 8},
        {"*endroll", "end", 0}, // "end" matches over its own length
        {"*wipeset w1", "wipeset ", 9},
        {"*obj_move", "obj_", 5},
        {"*nothing", nullptr, 0},
        {"*", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto index = matchCommand(c.line);
        // ASSERT leaves the whole test on a wrong match, so the optional is never dereferenced
        // when empty; later cases are then not checked.
        ASSERT_EQ(index.has_value(), c.keyword != nullptr);
        if (index) {
            // The index from matchCommand is a signed row number, so it is cast before indexing
            // the table.
            EXPECT_EQ(kCommandTable[static_cast<std::size_t>(*index)].keyword, c.keyword);
            EXPECT_EQ(commandArgsAt(*index, c.line), c.argsAt);
        }
    }
    // A line that ends inside its keyword's trailing blank ("*go" against "go ") gives empty
    // arguments.
    EXPECT_EQ(commandArgs(*commandNumber("go "), "*go"), "");
}

// The trace numbers the commands by their row: scripts checked against old
// traces depend on the order staying as it is.
TEST(CommandTable, RowsKeepTheirNumbers) {
    // Row numbers pinned for the trace: "gra " first, "if " at 12, "bg " at 26 and "wipeset " as
    // the last row.
    EXPECT_EQ(commandNumber("gra "), 0);
    EXPECT_EQ(commandNumber("if "), 12);
    EXPECT_EQ(commandNumber("bg "), 26);
    EXPECT_EQ(commandNumber("wipeset "), kCommandCount - 1);
    // A row without a handler would make the dispatcher call through a null pointer, so every row
    // is checked.
    for (const CommandRow& row : kCommandTable)
        EXPECT_NE(row.handler, nullptr) << row.keyword;
}

// Each case runs a fixed number of steps and then checks the last backlog line, the loaded script
// and the call depth. In "call and end return after the call", sub2 shows "in", its *end returns,
// and "back" is shown in main by step 4 at depth 0. A call to other:two that has not returned
// leaves depth 1.
TEST(Commands, ChainCallAndEndWithMissingScriptsAndLabels) {
    struct Case {
        const char* what;
        const char* main;
        int steps;
        const char* lastShown; // last backlog line
        const char* script;    // loaded script at the end
        // callDepth expected after the steps; 1 while a call is still open.
        int depth;
    } cases[] = {
        {"chain to a label", "*chain other:two\nno\n", 2, "two", "other", 0},
        {"chain without a label starts at the top", "*chain other\n", 2, "one", "other", 0},
        {"chain to a missing script goes on", "*call sub\n", 3, "after", "sub", 0},
        {"chain to a missing label starts at the top", "*chain other:nolabel\n", 2, "one", "other", 0},
        {"call and end return after the call", "*call sub2\nback\n", 4, "back", "main", 0},
        {"call with a label", "*call other:two\nback\n", 2, "two", "other", 1},
        {"call of a missing script jumps to the label here",
         "*go start\n:here\nyes\n:start\n*call none:here\nno\n", 2, "yes", "main", 0},
        // Any ":" followed by the name and the line end is a label, the call line's own included.
        {"the call line itself can be the label", "*call none:here\nno\n:here\nyes\n", 2, "no", "main", 0},
        {"call by string slot", "*string 4 other\n*call $4\n", 2, "one", "other", 1},
        {"end with an empty stack only ends the step", "*end\nnext\n", 2, "next", "main", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh rig per case keeps variables, backlog and call stack from leaking between cases.
        ScriptRig rig;
        rig.script("main", c.main)
            .script("other", "one\n:two\ntwo\n")
            .script("sub", "*chain missing\nafter\n")
            .script("sub2", "in\n*end\nnot reached\n");
        auto& engine = rig.start();
        engine.settings.Delay = 1; // each text line ends its step
        for (int i = 0; i < c.steps; ++i)
            rig.step();
        // The last completed backlog entry is at LogLineCount - 1.
        const int last = engine.backlog.LogLineCount - 1;
        EXPECT_EQ(std::string(engine.backlog.lineText(last)), c.lastShown);
        EXPECT_EQ(engine.interp.state().loadedScript, c.script);
        EXPECT_EQ(engine.interp.state().callDepth, c.depth);
    }
}

// r calls itself without end, so only the depth limit stops the nesting. In skip mode, 40 steps
// are enough for the test to expect every accepted call to have returned to main, with "back in
// main" as the very first backlog line.
TEST(Commands, CallsDeeperThanNineAreRefused) {
    ScriptRig rig;
    rig.script("main", "*call r\nback in main\n").script("r", "*call r\n");
    auto& engine = rig.start();
    // Skip mode lets each step run on past text lines.
    engine.run.SkipActive = true;
    for (int i = 0; i < 40; ++i)
        rig.step();
    EXPECT_EQ(engine.interp.state().callDepth, 0);
    EXPECT_EQ(engine.interp.state().loadedScript, "main");
    EXPECT_EQ(std::string(engine.backlog.lineText(0)), "back in main");
}

// Plain *cjmp picks its case from S(6): the first "{" is case 0, the next 1, the next 2. A value
// with no block, such as 3 or -1, runs none of them and goes on after "}".
TEST(Commands, CjmpRunsTheCaseOfItsValue) {
    struct Case {
        int s006;
        const char* shown; // "" when nothing ran before "after"
    } cases[] = {{0, "zero"}, {1, "one"}, {2, "two"}, {3, ""}, {-1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s006);
        ScriptRig rig;
        rig.script("main", "*cjmp\n{\nzero\n{\none\n{\ntwo\n}\nafter\n");
        auto& engine = rig.start();
        engine.vars.S(6) = c.s006;
        engine.run.SkipActive = true;
        rig.step();
        // An empty shown string means no case ran, so "after" is the first entry.
        if (*c.shown) {
            EXPECT_EQ(std::string(engine.backlog.lineText(0)), c.shown);
            EXPECT_EQ(std::string(engine.backlog.lineText(1)), "after");
        } else {
            EXPECT_EQ(std::string(engine.backlog.lineText(0)), "after");
        }
    }
}

// An unnamed "{" without a condition is the default case. A named switch only looks at blocks
// tagged with its own name, so the ":t" block is passed over whole. With no true case and no
// default, the run resumes after the closing brace.
TEST(Commands, SwitchTakesTheDefaultOrPassesTheStructure) {
    struct Case {
        const char* what;
        const char* main;
        const char* first;
    } cases[] = {
        {"unnamed default", "*switch\n{(V001=1)\nno\n{\ndefault\n}\nafter\n", "default"},
        {"unnamed without a match", "*switch\n{(V001=1)\nno\n}\nafter\n", "after"},
        {"named default passes other names",
         "*switch s\n{:t\nno\n}:t\n{:s(V001=1)\nno\n{:s\nyes\n}:s\nafter\n", "yes"},
        {"named without a match", "*switch s\n{:s(V001=1)\nno\n}:s\nafter\n", "after"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptRig rig;
        rig.script("main", c.main);
        auto& engine = rig.start();
        engine.run.SkipActive = true;
        rig.step();
        rig.step();
        EXPECT_EQ(std::string(engine.backlog.lineText(0)), c.first);
    }
}

// The target after the condition may be a command, an assignment or a bare label name; the two
// blanks before "there" show leading blanks are passed over. V002 tells whether an assignment
// target ran.
TEST(Commands, IfRunsItsTargetOrJumps) {
    struct Case {
        const char* what;
        const char* main;
        const char* first; // first line shown
        int v2;            // V002 afterwards
    } cases[] = {
        {"true condition runs a command target", "!V001=3\n*if (V001=3) *go yes\nno\n:yes\nyes\n", "yes", 0},
        {"true condition runs an assignment target", "*if (V001=0) !V002=7\nnext\n", "next", 7},
        {"true condition jumps to a label", "*if (V001<1)  there\nno\n:there\nthere\n", "there", 0},
        {"false condition goes on", "*if (V001>0) *go yes\nnext\n:yes\nyes\n", "next", 0},
        {"empty target", "*if (V001=0)\nnext\n", "next", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptRig rig;
        rig.script("main", c.main);
        auto& engine = rig.start();
        engine.run.SkipActive = true;
        rig.step();
        rig.step();
        EXPECT_EQ(std::string(engine.backlog.lineText(0)), c.first);
        EXPECT_EQ(engine.vars.V(2), c.v2);
    }
}

// V001 = 2, so the first switch takes "(V001=2)" ahead of the default. The named switch tries
// "(V001>5)", which fails, then "(V001>1)", giving "small".
TEST(Commands, SwitchTakesTheFirstTrueCase) {
    ScriptRig rig;
    rig.script("main", "!V001=2\n*switch\n{(V001=1)\none\n{(V001=2)\ntwo\n{\ndefault\n}\nafter\n"
                       "*switch n\n{:n(V001>5)\nbig\n{:n(V001>1)\nsmall\n}:n\nend\n");
    auto& engine = rig.start();
    engine.run.SkipActive = true;
    for (int i = 0; i < 4; ++i)
        rig.step();
    EXPECT_EQ(std::string(engine.backlog.lineText(0)), "two");
    EXPECT_EQ(std::string(engine.backlog.lineText(1)), "after");
    EXPECT_EQ(std::string(engine.backlog.lineText(2)), "small");
    EXPECT_EQ(std::string(engine.backlog.lineText(3)), "end");
}

// *cjmp with an argument evaluates it: V003 = 1 selects the second block.
TEST(Commands, CjmpTakesAnExpression) {
    ScriptRig rig;
    rig.script("main", "!V003=1\n*cjmp V003\n{\nzero\n{\none\n}\nafter\n");
    auto& engine = rig.start();
    engine.run.SkipActive = true;
    rig.step();
    EXPECT_EQ(std::string(engine.backlog.lineText(0)), "one");
    EXPECT_EQ(std::string(engine.backlog.lineText(1)), "after");
}

// The case's autoLevel goes into S(26). In the cases, "*sleep 10" leaves WaitPasses at -1 and
// "*sleep 90" sets 3, while skip mode or an autoLevel of 2 sets 0.
TEST(Commands, SleepPausesByPassesOrUntilAClick) {
    struct Case {
        const char* line;
        bool skip;
        int autoLevel;
        int passes;
    } cases[] = {{"*sleep 10", false, 0, -1},
                 {"*sleep 90", false, 0, 3},
                 {"*sleep 90", true, 0, 0},
                 {"*sleep 90", false, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptRig rig;
        rig.script("main", std::string(c.line) + "\n");
        auto& engine = rig.start();
        engine.run.SkipActive = c.skip;
        engine.vars.S(26) = c.autoLevel;
        rig.step();
        EXPECT_EQ(engine.run.WaitPasses, c.passes);
    }
}

// All three marks run in one step. 80001 sets no read mark, the first "*mark 5" meets unread text
// with Seen on and stops skipping, and the second finds mark 5 already set.
TEST(Commands, MarkSetsReadMarksAndStopsSkippingUnreadText) {
    ScriptRig rig;
    rig.script("main", "*mark 80001\n*mark 5\n*mark 5\n");
    auto& engine = rig.start();
    engine.settings.Seen = 1;
    engine.run.SkipActive = true;
    engine.interp.alreadyRead = true;
    rig.step();
    EXPECT_FALSE(engine.vars.readMarks.test(80001));
    EXPECT_TRUE(engine.vars.readMarks.test(5));
    EXPECT_FALSE(engine.run.SkipActive);
    EXPECT_TRUE(engine.interp.alreadyRead) << "the second mark 5 met a passage read before";
}

// Slot 3 is stored as given, slot 12 is refused, slot 4 keeps 63 of the 70 characters, and *title
// writes slot 9, where the second title replaces the first.
TEST(Commands, StringAndTitleSlotsAreCut) {
    ScriptRig rig;
    const std::string long70(70, 'x');
    rig.script("main", "*string 3 three\n*string 12 bad\n*string 4 " + long70 + "\n*title " + long70 +
                           "\n*title 第一章\n");
    auto& engine = rig.start();
    engine.run.SkipActive = true;
    for (int i = 0; i < 4; ++i)
        rig.step();
    auto& slots = engine.interp.state().stringTable;
    EXPECT_EQ(slots[3], "three");
    EXPECT_EQ(slots[4], std::string(63, 'x'));
    // Slot 1 staying empty shows the refused number is not reduced into range.
    EXPECT_EQ(slots[1], "") << "slot 12 is refused, not written elsewhere";
    EXPECT_EQ(slots[9], test::sjis("第一章"));
}

// From (100, 200), mode 0 with amplitude 8 and 50 ticks a frame moves the top through d = 8, 6, 4,
// 2, one frame each, then restores it: 4 frames of 50 make 200 ticks.
TEST(Commands, ShakeMovesTheWindowOnTheVirtualClock) {
    ScriptRig rig;
    rig.script("main", "*shake 0,8,50\n*shake 1,4,20\n*shake 5,6,50\n");
    auto& engine = rig.start();
    engine.run.SkipActive = false;
    engine.host.setWindowPosition({100, 200});
    const auto before = rig.host().positions().size();
    const auto t0 = rig.host().clock().tickCount();
    rig.step();
    // positions() is a record of every window placement; entries before the step are dropped. The
    // cast fits iterator arithmetic.
    std::vector<Point> moved(rig.host().positions().begin() + static_cast<long>(before),
                             rig.host().positions().end());
    // Mode 0: the top moves by d, down while bit 1 of d is set: d = 8, 6, 4, 2.
    const std::vector<Point> expected = {{100, 192}, {100, 206}, {100, 196}, {100, 202}, {100, 200}};
    EXPECT_EQ(moved, expected);
    EXPECT_EQ(rig.host().clock().tickCount() - t0, 200u);

    // Mode 1 with amplitude 4 moves left by 4, then right by 2, then restores x = 100.
    rig.step();
    const auto& all = rig.host().positions();
    const std::vector<Point> tail(all.end() - 3, all.end());
    EXPECT_EQ(tail, (std::vector<Point>{{96, 200}, {102, 200}, {100, 200}}));

    // Any other mode keeps the window still but takes the same time.
    const auto count = rig.host().positions().size();
    const auto t1 = rig.host().clock().tickCount();
    // Mode 5 with amplitude 6 gives three frames, 6, 4 and 2, at 50 ticks, which is 150, and
    // records only the restore.
    rig.step();
    EXPECT_EQ(rig.host().positions().size(), count + 1);
    EXPECT_EQ(rig.host().clock().tickCount() - t1, 150u);
}

// A window that a stored Left and Top put at the ends of int is shaken
// without overflow and put back exactly.
TEST(Commands, ShakeOfAWindowAtTheEndsOfIntStaysInRange) {
    // Each origin lies past kCoordinateLimit on at least one axis. The first frame must land on
    // the limit, and the final restore must give back the origin exactly.
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    const struct {
        const char* line;
        Point origin;
        Point first; // where the first frame puts the window
    } cases[] = {
        {"*shake 0,6,50\n", {5, kMax - 3}, {5, kCoordinateLimit}},
        {"*shake 1,6,50\n", {kMin, 5}, {-kCoordinateLimit, 5}},
        {"*shake 2,8,50\n", {kMin, kMax}, {-kCoordinateLimit, kCoordinateLimit}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptRig rig;
        rig.script("main", c.line);
        auto& engine = rig.start();
        engine.run.SkipActive = false;
        engine.host.setWindowPosition(c.origin);
        const auto before = rig.host().positions().size();
        rig.step();
        const auto& all = rig.host().positions();
        // At least one frame plus the restore is needed before all[before] and all.back() are
        // read.
        ASSERT_GT(all.size(), before + 1);
        if (std::string_view(c.line).starts_with("*shake 2")) {
            // A random direction each frame, every one held to the range.
            for (auto p = all.begin() + static_cast<long>(before); p + 1 != all.end(); ++p) {
                EXPECT_LE(std::abs(p->x), kCoordinateLimit);
                EXPECT_LE(std::abs(p->y), kCoordinateLimit);
            }
        } else {
            EXPECT_EQ(all[before], c.first);
        }
        EXPECT_EQ(all.back(), c.origin);
    }
}

// In skip mode *shake places the window not even once.
TEST(Commands, ShakeIsCutInSkipMode) {
    ScriptRig rig;
    rig.script("main", "*shake 0,8,50\n");
    auto& engine = rig.start();
    engine.run.SkipActive = true;
    const auto count = rig.host().positions().size();
    rig.step();
    EXPECT_EQ(rig.host().positions().size(), count);
}

// The first step sets S(150) to 1 and a repeat keeps it. The third step runs *tw_set, which shows
// the window, and *mode 2, which toggles S(150) back to 0. The fourth runs *gameinit, *backto and
// *exitgame.
TEST(Commands, ModeWindowStateAndExitgame) {
    ScriptRig rig;
    rig.script("main", "*mode 1\n*mode 1\n*tw_set 1\n*mode 2\n*gameinit\n*backto\n*exitgame\n");
    auto& engine = rig.start();
    engine.vars.V(5) = 7;
    engine.vars.F.set(3);
    rig.step();
    EXPECT_EQ(engine.vars.S(150), 1);
    rig.step();
    EXPECT_EQ(engine.vars.S(150), 1) << "the same mode twice changes it once";
    rig.step(); // tw_set goes on to the next line in the same step
    EXPECT_TRUE(engine.run.WindowShown);
    EXPECT_EQ(engine.vars.S(150), 0) << "any other value toggles";
    rig.step();
    // *gameinit clears V(5) and flag 3 set before the run.
    EXPECT_EQ(engine.vars.V(5), 0);
    EXPECT_FALSE(engine.vars.F.test(3));
    EXPECT_EQ(engine.vars.S(10), 44);
    EXPECT_TRUE(engine.run.QuitRequested);
}

// Both *gameclr lines run in one skipping step: S(100) counts to 2 and E bit 999 is set.
TEST(Commands, GameclrCountsInTheFixedLocation) {
    ScriptRig rig;
    rig.script("main", "*gameclr\n*gameclr\n");
    auto& engine = rig.start();
    engine.run.SkipActive = true;
    rig.step();
    EXPECT_EQ(engine.vars.S(100), 2);
    EXPECT_TRUE(engine.vars.E.test(999));
}

} // namespace
} // namespace veskar
