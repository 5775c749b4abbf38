/*
 * These tests check three text parsers: roll definitions, staff lists and end rolls. A roll
 * definition becomes a list of steps plus a list of problems. A staff list becomes its lines up to
 * a closing "}". An end roll becomes a frame period and credits. A damaged roll line is reported
 * through describeProblem as "script:line: …" and left out, while the lines around it still give
 * steps. An end roll with a bad first line is refused as an error rather than returned.
 */
#include <gtest/gtest.h>

#include <string>

#include "extras/roll_definitions.h"

namespace veskar {
namespace {

using Kind = RollStep::Kind;

TEST(RollDefinition, ReadsEachCommandAndTheCaptions) {
    // Lines end at NUL as the engine holds them, or at LF (CR LF) as authors write them.
    constexpr char kHead[] = "*MUSIC 3\0@gra ev01,2\0*WIN 100,380,700,560\0*center xy\0";
    const std::string text = std::string(kHead, sizeof kHead - 1) +
                             "first\nsecond\n*PUT 1\r\n*WAIT 30\n*hook\n*RESET\n*ERA 1\nthird\n";
    const RollDefinition d = parseRollDefinition(text);
    EXPECT_TRUE(d.problems.empty());
    // The 12 steps are: four commands, two text lines, PUT, WAIT, hook, RESET, ERA and third. A
    // line starting with "@" is also read as a command.
    ASSERT_EQ(d.steps.size(), 12u);
    EXPECT_EQ(d.steps[0].kind, Kind::Music);
    EXPECT_EQ(d.steps[0].number, 3);
    EXPECT_EQ(d.steps[1].kind, Kind::Picture);
    // Picture names come back in upper case.
    EXPECT_EQ(d.steps[1].text, "EV01");
    EXPECT_EQ(d.steps[1].number, 2);
    EXPECT_EQ(d.steps[2].box, (RollRect{100, 380, 700, 560}));
    EXPECT_EQ(d.steps[3].align, 1);
    EXPECT_TRUE(d.steps[3].vcentre);
    EXPECT_EQ(d.steps[4].text, "first");
    // The first text line after commands starts a caption; the text line right after it continues
    // that caption.
    EXPECT_TRUE(d.steps[4].newCaption);
    EXPECT_EQ(d.steps[5].text, "second");
    EXPECT_FALSE(d.steps[5].newCaption);
    EXPECT_EQ(d.steps[6].kind, Kind::Put);
    EXPECT_EQ(d.steps[6].number, 1);
    EXPECT_EQ(d.steps[7].kind, Kind::Wait);
    EXPECT_EQ(d.steps[7].number, 30);
    EXPECT_EQ(d.steps[8].kind, Kind::Reset); // HOOK is RESET
    EXPECT_EQ(d.steps[9].kind, Kind::Reset);
    EXPECT_EQ(d.steps[10].kind, Kind::Erase);
    EXPECT_TRUE(d.steps[11].newCaption);
    EXPECT_EQ(d.steps[11].line, 12);
}

TEST(RollDefinition, CenterLettersLaterOnesWin) {
    const struct {
        const char* line;
        int align;
        bool vcentre;
    } cases[] = {
        {"*CENTER XY", 1, true},  {"*CENTER", 0, false},     {"*CENTER R", 2, false},
        {"*CENTER xR", 2, false}, {"*CENTER RX y", 1, true},
    };
    for (const auto& c : cases) {
        const auto d = parseRollDefinition(c.line);
        ASSERT_EQ(d.steps.size(), 1u) << c.line;
        EXPECT_EQ(d.steps[0].align, c.align) << c.line;
        EXPECT_EQ(d.steps[0].vcentre, c.vcentre) << c.line;
    }
}

TEST(RollDefinition, GraModesAndDefaults) {
    const struct {
        const char* line;
        const char* name;
        int mode;
    } cases[] = {{"*GRA BG01", "BG01", 1},
                 {"*GRA bg01,2", "BG01", 2},
                 {"*GRA BG01,0", "BG01", 0},
                 {"*GRA BG01 ,2", "BG01", 1},
                 {"*GRA BG01\t", "BG01", 1}};
    for (const auto& c : cases) {
        const auto d = parseRollDefinition(c.line);
        ASSERT_EQ(d.steps.size(), 1u) << c.line;
        EXPECT_EQ(d.steps[0].text, c.name) << c.line;
        EXPECT_EQ(d.steps[0].number, c.mode) << c.line;
    }
}

// A damaged line is left out with one line naming the script and line; the
// lines around it still count.
TEST(RollDefinition, DamagedLinesAreLeftOutAndNamed) {
    const struct {
        const char* line;
        const char* says;
    } cases[] = {
        {"*WIN 0,0,900,600", "R:2: WIN 0,0,900,600 is not a box inside the 800 x 600 screen"},
        {"*WIN 300,200,200,400", "R:2: WIN 300,200,200,400 is not a box"},
        {"*WIN -1,0,100,100", "R:2: WIN -1,0,100,100"},
        {"*WIN 1,2,3", "R:2: WIN needs four numbers"},
        {"*WIN", "R:2: WIN needs four numbers"},
        {"*WAIT", "R:2: WAIT needs a number on its own line"},
        {"*WAIT -5", "R:2: WAIT -5 is outside 0 ... 6000"},
        {"*WAIT 99999999", "R:2: WAIT 99999999 is outside"},
        {"*WAIT 9999999999", "R:2: WAIT needs a number"},
        {"*MUSIC x", "R:2: MUSIC needs a number"},
        {"*MUSIC -2147483648", "R:2: MUSIC needs a number"},
        {"*PUT", "R:2: PUT needs a number"},
        {"*GRA", "R:2: GRA needs a picture name"},
        {"*GRA ,2", "R:2: GRA needs a picture name"},
        {"*GRA A,x", "R:2: GRA mode after the comma is not a number"},
        {"*FADE 3", "R:2: unknown roll command 'FADE'"},
        {"*ABCDEFGHIJK", "R:2: unknown roll command 'ABCDEFGHIJK'"},
        {"*", "R:2: a command line without a keyword"},
    };
    for (const auto& c : cases) {
        const auto d = parseRollDefinition(std::string("*RESET\n") + c.line + "\n*PUT 0\ntext\n");
        ASSERT_EQ(d.problems.size(), 1u) << c.line;
        const std::string said = describeProblem("R", d.problems[0]);
        // rfind with position 0 matches only at the start, so this is a prefix test.
        EXPECT_EQ(said.rfind(c.says, 0), 0u) << said;
        // The next line is not taken as the missing argument.
        ASSERT_EQ(d.steps.size(), 3u) << c.line;
        EXPECT_EQ(d.steps[1].kind, Kind::Put);
        EXPECT_EQ(d.steps[2].kind, Kind::Text);
        EXPECT_TRUE(d.steps[2].newCaption);
    }
    // A 65-character picture name gives no step and one problem.
    const auto longName = parseRollDefinition("*GRA " + std::string(65, 'A'));
    EXPECT_TRUE(longName.steps.empty());
    EXPECT_EQ(longName.problems.size(), 1u);
}

TEST(StaffListDefinition, LinesUpToTheClosingBrace) {
    // Lines are kept as written, including empty lines and trailing spaces, with only the CR
    // dropped. Reading stops at "}".
    const auto list = parseStaffList(std::string("One\n\nTwo  \r\n}\nnot shown\n"));
    EXPECT_TRUE(list.problems.empty());
    EXPECT_EQ(list.lines, (std::vector<std::string>{"One", "", "Two  "}));

    const auto open = parseStaffList("a\nb");
    EXPECT_EQ(open.lines.size(), 2u);
    ASSERT_EQ(open.problems.size(), 1u);
    EXPECT_EQ(describeProblem("sroll", open.problems[0]),
              "sroll: no line \"}\" ends the list; it ends with the script");

    std::string many;
    // Five lines past kMaxCreditLines are cut off with a single problem, not one problem per line.
    for (std::size_t i = 0; i < kMaxCreditLines + 5; ++i)
        many += "x\n";
    const auto capped = parseStaffList(many);
    EXPECT_EQ(capped.lines.size(), kMaxCreditLines);
    EXPECT_EQ(capped.problems.size(), 1u);
}

TEST(EndRollDefinition, PeriodNamesAndCredits) {
    // The first line is the period, and the lines before "*" are names. Credits run from "*" to
    // "*END", so "after" is never read.
    const auto roll = parseEndRoll("25\nSORA,3\nUMI,7\n*\nline one\n\nline three\n*END\nafter\n");
    ASSERT_TRUE(roll.has_value());
    EXPECT_EQ(roll->period, 25);
    EXPECT_EQ(roll->credits, (std::vector<std::string>{"line one", "", "line three"}));
    EXPECT_TRUE(roll->problems.empty());

    const auto cut = parseEndRoll("30\n*\n" + std::string(150, 'c'));
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->credits.at(0).size(), kMaxCreditBytes);

    // Without "*" the roll still parses, with no credits and one problem.
    const auto noStar = parseEndRoll("30\nA,1\nB,2\n");
    ASSERT_TRUE(noStar.has_value());
    EXPECT_TRUE(noStar->credits.empty());
    EXPECT_EQ(noStar->problems.size(), 1u);

    // Without a frame period the roll would not be timed: refused whole.
    for (const char* bad : {"", "x\n*\na\n", "0\n*\na\n", "-30\n*\n", "1001\n*\n"}) {
        const auto refused = parseEndRoll(bad);
        ASSERT_FALSE(refused.has_value()) << bad;
        EXPECT_EQ(refused.error().line, 1);
        EXPECT_EQ(describeProblem("endroll", refused.error()).rfind("endroll:1: the first line", 0), 0u);
    }
}

} // namespace
} // namespace veskar
