// The selection tree: its definition read line by line, and `seltree` played
// in a small game — bars by bank T, the sub level opened by pointing, the
// chosen entry called like `call`, keys, saving while the tree is shown.

#include <gtest/gtest.h>

#include <cstdlib>

#include "graphics/packed_picture.h"
#include "platform/keys.h"
#include "script/choices.h"
#include "script/selection_tree.h"
#include "script/tree_definition.h"
#include "script_rig.h"

namespace veskar {
namespace {
using test::ScriptRig;

// --- The definition ---------------------------------------------------------

TEST(TreeDefinition, EntriesDepthsAndTrees) {
    // The text holds two trees. The first runs from Title to the lower-case end, and Second runs
    // to END. Reading stops at allend, so Ignored never becomes an entry. Depth comes from leading
    // blanks: two blanks before Child give depth 2. Deep has twelve blanks, which give depth 9,
    // and the three left over stay in its text.
    const auto parsed = parseTreeDefinitions("Title,77,\n"
                                             "Top,1,\n"
                                             "\n"
                                             "  Child,2,scene:start\n"
                                             "            Deep,3,x\n"
                                             "end\n"
                                             "Second,0\n"
                                             "END\n"
                                             "allend\n"
                                             "Ignored,1,\n");
    // gtest evaluates the streamed message only when the expectation fails, that is when problems
    // has at least one entry, so front() then has something to read.
    EXPECT_TRUE(parsed.problems.empty()) << parsed.problems.front();
    ASSERT_EQ(parsed.trees.size(), 2u) << "lower-case end and allend are recognised";
    const auto& e = parsed.trees[0].entries;
    ASSERT_EQ(e.size(), 4u) << "the empty line is not an entry";
    // TreeEntry compares as text, T bit, target and depth, in that order, as the Deep entry below
    // shows (T bit 3, depth 9). The title line's 77 comes out as 0.
    EXPECT_EQ(e[0], (TreeEntry{"Title", 0, "", 0})) << "the title's number is never read";
    EXPECT_EQ(e[1], (TreeEntry{"Top", 1, "", 0}));
    EXPECT_EQ(e[2], (TreeEntry{"Child", 2, "scene:start", 2}));
    EXPECT_EQ(e[3], (TreeEntry{"   Deep", 3, "x", 9})) << "at most 9 blanks make the depth";
    EXPECT_EQ(parsed.trees[1].entries.size(), 1u);
}

TEST(TreeDefinition, TheEndsOfADefinition) {
    // Without END or ALLEND the text's end closes the tree.
    EXPECT_EQ(parseTreeDefinitions("T,0,\nA,1,x").trees.at(0).entries.size(), 2u);
    // An empty definition yields no tree at all, rather than one empty tree.
    EXPECT_TRUE(parseTreeDefinitions("").trees.empty());
    // ALLEND before any entry ends reading, so the entry after it is never seen.
    EXPECT_TRUE(parseTreeDefinitions("ALLEND\nT,0,\n").trees.empty());
    // END and ALLEND stand alone: with a blank before them they are entry lines.
    EXPECT_EQ(parseTreeDefinitions("T,0,\n END\n").problems.size(), 1u);

    // The 500th entry closes its tree; the next line starts the next one.
    std::string full = "T,0,\n";
    // The title plus kMaxTreeEntries - 1 entry lines fill the first tree exactly. Next is then the
    // first line of a second tree, and the overflow is reported as one problem.
    for (int i = 1; i < kMaxTreeEntries; ++i)
        full += "e,1,x\n";
    const auto rolled = parseTreeDefinitions(full + "Next,0,\nEND\n");
    ASSERT_EQ(rolled.trees.size(), 2u);
    EXPECT_EQ(rolled.trees[0].entries.size(), static_cast<std::size_t>(kMaxTreeEntries));
    EXPECT_EQ(rolled.trees[1].entries.at(0).text, "Next");
    EXPECT_EQ(rolled.problems.size(), 1u) << "the author is told";

    // Seven trees at most; the rest is ignored, said once.
    std::string eight;
    // Each "T,0,\nEND\n" is 9 bytes, so the prefix of 7 * 9 = 63 bytes used below holds exactly
    // seven whole trees and gives no problem. The full eight give one problem and still only
    // kMaxTrees trees.
    for (int t = 0; t < 8; ++t)
        eight += "T,0,\nEND\n";
    const auto capped = parseTreeDefinitions(eight + "ALLEND\n");
    EXPECT_EQ(capped.trees.size(), static_cast<std::size_t>(kMaxTrees));
    EXPECT_EQ(capped.problems.size(), 1u);
    EXPECT_TRUE(parseTreeDefinitions(std::string(eight, 0, 7 * 9) + "ALLEND\n").problems.empty());
}

TEST(TreeDefinition, ABadLineIsSkippedAndNamed) {
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {"Bar,,x", "is not a T bit number"},
        {"Bar", "is not a T bit number"},
        {"Bar,12x,x", "is not a T bit number"},
        {"Bar,10000,x", "T bit 10000 is outside 0-9999"},
        {"Bar,-1,x", "T bit -1 is outside"},
        {"Bar,99999999999,x", "is not a T bit number"},
        {"Bar,5,:label", "names no script"},
        {"Bar,5,a_script_name_of_thirty_bytes0:x", "longer than 29 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto parsed =
            parseTreeDefinitions(std::string("Title,0,\nGood,1,a\n") + c.line + "\nAfter,2,b\n");
        ASSERT_EQ(parsed.problems.size(), 1u);
        EXPECT_NE(parsed.problems[0].find("seltree:3: "), std::string::npos) << parsed.problems[0];
        EXPECT_NE(parsed.problems[0].find(c.says), std::string::npos) << parsed.problems[0];
        // Every problem is a single line of text.
        EXPECT_EQ(parsed.problems[0].find('\n'), std::string::npos);
        const auto& e = parsed.trees.at(0).entries;
        ASSERT_EQ(e.size(), 3u) << "only the bad line is left out";
        EXPECT_EQ(e[2].text, "After");
    }
    // A text too long for any bar is kept cut, at a whole character.
    const auto cut = parseTreeDefinitions("Title,0,\nx" + std::string(200, '\x82') + ",1,a\n");
    // Of the 200 repeated bytes after the x, 126 are kept, so the entry text is 127 bytes. Cutting
    // it is the one problem reported for this definition.
    ASSERT_EQ(cut.problems.size(), 1u);
    EXPECT_EQ(cut.trees.at(0).entries.at(1).text, "x" + std::string(126, '\x82'));
}

// Only the first colon splits, so a label may itself contain colons. A target with no colon gives
// hasLabel false.
TEST(TreeDefinition, TargetsSplitAtTheirFirstColon) {
    const TreeTarget plain = splitTreeTarget("scene");
    EXPECT_EQ(plain.script, "scene");
    EXPECT_FALSE(plain.hasLabel);
    const TreeTarget twice = splitTreeTarget("scene:part:two");
    EXPECT_EQ(twice.script, "scene");
    EXPECT_EQ(twice.label, "part:two");
    EXPECT_TRUE(twice.hasLabel);
}

// --- Played -------------------------------------------------------------------

// A bar picture over its mask: 276 x 36 in `c`.
std::vector<std::uint8_t> treeBar(Colour c) {
    // The upper 36 rows are the bar in colour c, and the lower 36 rows, 36 to 71, are its mask,
    // all white.
    Picture p(276, 72);
    p.fill(c);
    for (int y = 36; y < 72; ++y)
        for (int x = 0; x < 276; ++x)
            p.setPixel(x, y, makeColour(255, 255, 255));
    return *EncodePackedPicture(p);
}

std::vector<std::uint8_t> panel() {
    // The panel is 720 x 580 in a dark blue. The lower 580 rows are its mask in mid grey.
    Picture p(720, 1160);
    p.fill(makeColour(20, 40, 60));
    for (int y = 580; y < 1160; ++y)
        for (int x = 0; x < 720; ++x)
            p.setPixel(x, y, makeColour(128, 128, 128));
    return *EncodePackedPicture(p);
}

// Tree 0: chapter A opens a sub level (one entry hidden by T3, one deeper
// entry passed over), chapter B is hidden with its entry, Direct calls at once.
// Tree 1: an entry followed by entries of its own depth.
constexpr std::string_view kTrees = "Title,0,\n"
                                    "Chapter A,1,\n"
                                    " A one,2,sub\n"
                                    " A two,3,sub\n"
                                    "  Deeper,2,sub\n"
                                    " A three,2,sub:x:y\n"
                                    "Chapter B,4,\n"
                                    " B one,2,sub\n"
                                    "Direct,2,sub:direct\n"
                                    "Missing,2,gone\n"
                                    "END\n"
                                    "Second,0,\n"
                                    "Lonely,2,\n"
                                    "Next,2,sub\n"
                                    "Hidden,3,sub\n"
                                    "Last,2,sub:x:y\n"
                                    "END\n"
                                    "ALLEND\n";

// Bits T1 and T2 are set, so entries with bit 3 (A two) or bit 4 (Chapter B) are hidden. After the
// first chosen entry returns, V2 counts 1 and the same tree is shown a second time, so the tests
// can check that the caller went on.
constexpr std::string_view kMain = "!T0001=1\n"
                                   "!T0002=1\n"
                                   "*seltree 0\n"
                                   "!V002=V002+1\n"
                                   "*seltree 0\n"
                                   "*sleep 100000\n";

constexpr std::string_view kSub = "!V001=1\n"
                                  "*end\n"
                                  ":direct\n"
                                  "!V001=2\n"
                                  "*end\n"
                                  ":x:y\n"
                                  "!V001=3\n"
                                  "*end\n";

// Row r of the top level and sub row k, as the pointer finds them.
constexpr Point topRow(int r) { return {316, 72 + 41 * r + 20}; }

// Each TreeGame is a fresh game. The tests show how the bar pictures are used: tree1a is the
// title-style bar and tree1b its lit form, tree2a an ordinary bar and tree2b its lit form. treelv0
// is the panel behind them.
struct TreeGame {
    ScriptRig rig;
    explicit TreeGame(std::string_view trees = kTrees, std::string_view main = kMain) {
        rig.script("main", main).script("sub", kSub).script("seltree", trees);
        rig.script("STITLE", "*sleep 100000\n");
        rig.entry("vk_gra.vsk", "treelv0", panel());
        rig.entry("vk_gra.vsk", "tree1a", treeBar(makeColour(0, 0, 200)));
        rig.entry("vk_gra.vsk", "tree1b", treeBar(makeColour(200, 0, 0)));
        rig.entry("vk_gra.vsk", "tree2a", treeBar(makeColour(0, 200, 0)));
        rig.entry("vk_gra.vsk", "tree2b", treeBar(makeColour(200, 200, 0)));
        rig.start();
    }
    Engine& e() { return rig.engine(); }
    const SelectionTree::Shown& shown() { return e().tree.shown(); }
    // Steps stop as soon as any choice mode is set, after 20 steps at most. When no tree is ever
    // shown it returns with ChoiceMode still 0.
    void runUntilTree() {
        for (int i = 0; i < 20 && e().run.ChoiceMode == 0; ++i)
            rig.step();
    }
    // The pointer is moved first, so the bar under p is the one hovered when the button goes down
    // and up there.
    void click(Point p, MouseButton button = MouseButton::Left) {
        e().run.ClickGuard = 0;
        e().mouseMove(p);
        e().mouseDown(button, p);
        e().mouseUp(button, p);
    }
    // Only positive values of subRows are kept, so the result lists the entry indices of the shown
    // sub bars. In kTrees, A one is entry 2 and A three is entry 5.
    std::vector<int> subRows() {
        std::vector<int> rows;
        for (int r : shown().subRows)
            if (r > 0) rows.push_back(r);
        return rows;
    }
};

TEST(SelectionTree, BarsFollowBankTAndPointingOpensTheSubLevel) {
    TreeGame game;
    game.runUntilTree();
    ASSERT_EQ(game.e().run.ChoiceMode, choice_mode::kTree);
    const auto& shown = game.shown();
    // kTrees numbers its entries from Title 0 through Missing 9. Chapter A is 1, Direct 8 and
    // Missing 9, while Chapter B (6) and its entry (7) drop out with bit 4.
    EXPECT_EQ(shown.topRowCount, 4) << "the title, Chapter A, Direct and Missing; Chapter B's T bit is clear";
    EXPECT_EQ((std::array{shown.topRows[1], shown.topRows[2], shown.topRows[3]}), (std::array{1, 8, 9}));

    // topRow(1) is (316, 133): rows are 41 pixels apart from y 72, and +20 lands inside the bar.
    game.e().mouseMove(topRow(1));
    EXPECT_EQ(game.subRows(), (std::vector{2, 5})) << "A two's bit is clear; Deeper lies deeper";
    // The offset of 41 is one row, so the sub list starts level with row 1.
    EXPECT_EQ(shown.subListOffset, 41) << "level with the hovered row";
    EXPECT_TRUE(shown.treeTarget.empty()) << "a bar that opens a sub level has no target";

    // Onto the sub level: it stays, and its bars light under the pointer.
    game.e().mouseMove({580, 72 + 41 + 20});
    // x 580 is over the sub level. y 133 is its first bar, A one, whose target is sub.
    EXPECT_EQ(shown.treeTarget, "sub");
    game.e().mouseMove({580, 72 + 82 + 20});
    // y 174 is the second sub bar, A three. Its target is kept whole.
    EXPECT_EQ(shown.treeTarget, "sub:x:y");
    game.e().mouseMove({580, 72 + 123 + 20});
    // y 215 would be a third sub bar; Chapter A shows only two.
    EXPECT_TRUE(shown.treeTarget.empty()) << "below the last sub bar";
    game.e().mouseMove({580, 72 + 20});
    EXPECT_TRUE(shown.treeTarget.empty()) << "above the sub level";

    // topRow(2) is Direct, which calls at once and so shows no sub level.
    game.e().mouseMove(topRow(2));
    EXPECT_EQ(shown.treeTarget, "sub:direct");
    EXPECT_TRUE(game.subRows().empty()) << "a bar with a target opens nothing";
    game.e().mouseMove({580, 72 + 41 + 20});
    EXPECT_TRUE(shown.treeTarget.empty()) << "no sub level left over from an earlier bar";

    game.e().mouseMove(topRow(1));
    game.e().mouseMove({100, 300});
    EXPECT_TRUE(game.subRows().empty()) << "off the panel the sub level goes";
    // y 241 lies past the fourth and last top bar, row 3.
    game.e().mouseMove({400, 72 + 41 * 4 + 5});
    EXPECT_TRUE(shown.treeTarget.empty()) << "below the last top bar";
}

// Which bar picture a pixel of the window came from (blending through the
// mask may lose a step of each channel).
std::string barAt(const Picture& window, Point p) {
    // The first bar whose three low colour bytes each lie within 2 of the pixel's wins. The panel
    // or any other colour gives none.
    const Colour c = window.pixel(p.x, p.y);
    const struct {
        Colour colour;
        const char* name;
    } bars[] = {{makeColour(0, 0, 200), "tree1a"},
                {makeColour(200, 0, 0), "tree1b"},
                {makeColour(0, 200, 0), "tree2a"},
                {makeColour(200, 200, 0), "tree2b"}};
    for (const auto& bar : bars) {
        const int dr = std::abs(static_cast<int>(c & 0xFF) - static_cast<int>(bar.colour & 0xFF));
        const int dg = std::abs(static_cast<int>(c >> 8 & 0xFF) - static_cast<int>(bar.colour >> 8 & 0xFF));
        const int db = std::abs(static_cast<int>(c >> 16 & 0xFF) - static_cast<int>(bar.colour >> 16 & 0xFF));
        if (dr <= 2 && dg <= 2 && db <= 2) return bar.name;
    }
    return "none";
}

TEST(SelectionTree, ThePictureShowsTheLitBarAndTheSubLevel) {
    TreeGame game;
    game.runUntilTree();
    const Picture& window = game.rig.host().windowPicture();
    // The title is sampled in row 0 and Chapter A in row 1, both at x 200. The first two sub bars
    // are sampled at x 460, level with rows 1 and 2.
    const Point title{200, 72 + 10}, row1{200, 72 + 41 + 10}, sub0{460, 72 + 41 + 10},
        sub1{460, 72 + 82 + 10};
    EXPECT_EQ(barAt(window, title), "tree1a");
    EXPECT_EQ(barAt(window, row1), "tree2a");
    EXPECT_EQ(barAt(window, sub0), "none") << "the panel";
    game.e().mouseMove(topRow(1));
    // Hovering Chapter A lights its bar and opens its sub level.
    EXPECT_EQ(barAt(window, row1), "tree2b");
    EXPECT_EQ(barAt(window, sub0), "tree1a") << "the first sub bar is title-style";
    EXPECT_EQ(barAt(window, sub1), "tree2a");
    game.e().mouseMove({580, 72 + 82 + 20});
    // Pointing at the second sub bar lights it, while the first keeps its title style.
    EXPECT_EQ(barAt(window, sub1), "tree2b");
    EXPECT_EQ(barAt(window, sub0), "tree1a");
    EXPECT_EQ(barAt(window, row1), "tree2b") << "the top bar stays lit";
    game.e().mouseMove({580, 72 + 41 + 20});
    // The first sub bar lit turns to tree1b, the lit form of the title style.
    EXPECT_EQ(barAt(window, sub0), "tree1b");
    game.e().mouseMove(topRow(0));
    EXPECT_EQ(barAt(window, title), "tree1b");
    game.e().mouseMove({100, 300});
    // Leaving the panel unlights every bar and closes the sub level, so the panel shows at sub0
    // again.
    EXPECT_EQ(barAt(window, title), "tree1a");
    EXPECT_EQ(barAt(window, row1), "tree2a");
    EXPECT_EQ(barAt(window, sub0), "none");
}

// Only T2 is set here. In tree 1, Lonely (entry 1) has no target and is followed by entries of
// depth 0, so its sub level lists Next (2) and Last (4); Hidden (3) drops out with bit 3.
TEST(SelectionTree, AnEntryFollowedByItsOwnDepthListsTheRestOfItsLevel) {
    TreeGame game(kTrees, "!T0002=1\n*seltree 1\n*sleep 100000\n");
    game.runUntilTree();
    ASSERT_EQ(game.shown().treeNumber, 1);
    game.e().mouseMove(topRow(1));
    EXPECT_EQ(game.subRows(), (std::vector{2, 4}));
}

// Each case is {row, sub entries, offset}, and the offset is in rows of 41 pixels. Row 10 with 5
// entries would end at row 14, so the list is lifted to start at row 7 (287 = 7 * 41) and end at
// row 11. Row 3 ends at row 7 and keeps 3 * 41 = 123. Row 7 ends exactly at row 11. With 15
// entries the list starts at row -3 (-123) to end at row 11.
TEST(SelectionTree, ALowRowLiftsItsSubLevelSoItsLastBarIsLevelWithRowEleven) {
    struct Case {
        int row, subEntries;
        int offset;
    } cases[] = {{10, 5, 287}, {3, 5, 123}, {7, 5, 287}, {1, 15, -123}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        std::string trees = "Title,0,\n";
        for (int r = 1; r < c.row; ++r)
            trees += "Filler,1,sub\n";
        trees += "Branch,1,\n";
        for (int k = 0; k < c.subEntries; ++k)
            trees += " Leaf,1,sub\n";
        TreeGame game(trees + "END\n");
        game.runUntilTree();
        game.e().mouseMove(topRow(c.row));
        EXPECT_EQ(static_cast<int>(game.subRows().size()), c.subEntries);
        EXPECT_EQ(game.shown().subListOffset, c.offset);
    }
}

// Chapter A is hovered first, so the sub bars at (580, 133) and (580, 174) are open to click.
// topRow(2) is Direct, which calls sub at :direct.
TEST(SelectionTree, TheChosenEntryIsCalledAndTheTreeComesBack) {
    struct Case {
        Point hover;
        int v1;
        const char* traced;
    } cases[] = {
        {topRow(2), 2, "sub:4@"},  // script and label
        {{580, 133}, 1, "sub:1@"}, // the first sub bar is an ordinary entry
        {{580, 174}, 3, "sub:7@"}, // everything after the first ":" is the label
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.traced);
        TreeGame game;
        game.runUntilTree();
        game.e().mouseMove(topRow(1));
        game.click(c.hover);
        EXPECT_EQ(game.e().run.ChoiceMode, 0) << "the tree leaves the screen";
        // A chosen entry is called like call: depth 1 while sub runs, then sub's *end returns to
        // main.
        EXPECT_EQ(game.e().interp.state().callDepth, 1);
        EXPECT_EQ(game.e().interp.state().currentScript, "sub");
        game.runUntilTree();
        EXPECT_EQ(game.e().vars.V(1), c.v1);
        EXPECT_EQ(game.e().vars.V(2), 1) << "the caller went on after its seltree line";
        EXPECT_EQ(game.e().run.ChoiceMode, choice_mode::kTree);
        const std::string trace = game.rig.trace();
        EXPECT_NE(trace.find(c.traced), std::string::npos) << trace;
        EXPECT_NE(trace.find("main:4@"), std::string::npos) << trace;
    }
}

TEST(SelectionTree, ClicksWithoutATargetOrAMissingScript) {
    TreeGame game;
    game.runUntilTree();
    // The bar that opens a sub level: the click sounds and nothing else happens.
    game.click(topRow(1));
    // Chapter A has no target, so the click leaves the tree shown and makes no call.
    EXPECT_EQ(game.e().run.ChoiceMode, choice_mode::kTree);
    EXPECT_EQ(game.e().interp.state().callDepth, 0);

    // A script that is not there: the tree goes, the caller goes on.
    game.click(topRow(3), MouseButton::Right);
    // Missing targets the script gone, which the game does not have. The tree still goes away and
    // no call is made.
    EXPECT_EQ(game.e().run.ChoiceMode, 0);
    EXPECT_EQ(game.e().interp.state().callDepth, 0);
    game.runUntilTree();
    // V2 is 1 because main went on past the first seltree. V1 stays 0 because sub never ran.
    EXPECT_EQ(game.e().vars.V(2), 1);
    EXPECT_EQ(game.e().vars.V(1), 0);
}

TEST(SelectionTree, ARightClickChoosesAndAFullCallStackRefuses) {
    TreeGame game;
    game.runUntilTree();
    game.click(topRow(2), MouseButton::Right);
    EXPECT_EQ(game.e().interp.state().currentScript, "sub");

    TreeGame deep;
    deep.runUntilTree();
    // The call stack is marked full, so choosing Direct must make no call while still taking the
    // tree away.
    deep.e().interp.state().callDepth = kCallStackSize;
    deep.click(topRow(2));
    EXPECT_EQ(deep.e().interp.state().currentScript, "main") << "no tenth call";
    EXPECT_EQ(deep.e().run.ChoiceMode, 0);
}

TEST(SelectionTree, ArrowKeysWalkTheBarsAndReturnChooses) {
    TreeGame game;
    game.runUntilTree();
    auto& host = game.rig.host();
    game.e().keyDown(keys::Down);
    // The first Down goes to the first entry after the title, Chapter A on row 1.
    EXPECT_EQ(host.cursorPosition(), topRow(1)) << "the first entry";
    game.e().keyDown(keys::Down);
    game.e().keyDown(keys::Up);
    game.e().keyDown(keys::Up);
    // Down reaches Direct on row 2. The first Up comes back to row 1, and the second stays there.
    EXPECT_EQ(host.cursorPosition(), topRow(1)) << "the title row is left to the mouse";
    game.e().keyDown(keys::Right);
    // Right enters the open sub level at its first bar, level with row 1.
    EXPECT_EQ(host.cursorPosition(), (Point{580, 72 + 41 + 20}));
    game.e().keyDown(keys::Down);
    EXPECT_EQ(game.shown().treeTarget, "sub:x:y");
    game.e().keyDown(keys::Down);
    EXPECT_EQ(game.shown().treeTarget, "sub:x:y") << "the last sub bar";
    game.e().keyDown(keys::Left);
    // Left returns from the sub level to the top row that opened it.
    EXPECT_EQ(host.cursorPosition(), topRow(1));
    game.e().keyDown(keys::Down);
    EXPECT_EQ(game.shown().treeTarget, "sub:direct");
    // ClickGuard is cleared before Return, as the click helper does for the mouse, and Return then
    // chooses Direct, so V1 becomes 2.
    game.e().run.ClickGuard = 0;
    game.e().keyPress(keys::Return);
    game.runUntilTree();
    EXPECT_EQ(game.e().vars.V(1), 2);
}

TEST(SelectionTree, AGameSavedWhileTheTreeIsShownShowsItAgain) {
    TreeGame game;
    game.runUntilTree();
    // This is the start of the seltree line while the tree is shown. A load must resume there.
    const std::int32_t seltreeLine = game.e().interp.state().lineStart;
    ASSERT_TRUE(game.e().saves.saveGame(5, true));
    game.click(topRow(2));
    game.runUntilTree();
    ASSERT_EQ(game.e().vars.V(2), 1);

    // The load brings back slot 5: V2 at 0 and bit T1 still set, as they were when the tree was
    // first shown.
    ASSERT_TRUE(game.e().saves.loadGame(5, true));
    EXPECT_EQ(game.e().run.ChoiceMode, 0) << "loading drops the tree";
    EXPECT_EQ(game.e().interp.state().readPos, seltreeLine);
    EXPECT_EQ(game.e().vars.V(2), 0);
    EXPECT_TRUE(game.e().vars.T.test(1));
    game.runUntilTree();
    EXPECT_EQ(game.e().run.ChoiceMode, choice_mode::kTree);
    // The resumed line shows the tree again with the same four top rows.
    EXPECT_EQ(game.e().interp.state().lineStart, seltreeLine) << "the same seltree line shows it again";
    EXPECT_EQ(game.shown().topRowCount, 4);
}

// A load takes a click map off the screen without running its timer down;
// the tree shown next must not fire the click map's automatic choice.
TEST(SelectionTree, AnEarlierAutomaticChoiceDoesNotFireOnTheTree) {
    ScriptRig rig;
    // main shows a click map whose only area, gate, would run the {@1 block and set V1 to 9. The
    // tree label after it lets the test jump on to a tree without the click map ever being
    // answered.
    rig.script("main", "*clickmap yard\n{@1\n!V001=9\n}\n:tree\n*seltree 0\n*sleep 100000\n")
        .script("map", ":yard\n1\ngate,100,100,200,200\n")
        .script("seltree", kTrees);
    Engine& e = rig.start();
    for (int i = 0; i < 5 && e.run.ChoiceMode == 0; ++i)
        rig.step();
    ASSERT_EQ(e.run.ChoiceMode, choice_mode::kClickmap);
    // The click map's choice mode is cleared by hand, as the comment above says loading does.
    e.run.ChoiceMode = 0; // as loading a game does
    e.interp.gotoLabel("tree");
    rig.step();
    ASSERT_EQ(e.run.ChoiceMode, choice_mode::kTree);
    // A hundred choice ticks run while the tree is shown. The tree must stay, and the block behind
    // the click map must not run.
    for (int tick = 0; tick < 100; ++tick)
        e.choices.choiceTick();
    EXPECT_EQ(e.run.ChoiceMode, choice_mode::kTree);
    rig.step();
    EXPECT_EQ(e.vars.V(1), 0);
}

TEST(SelectionTree, TreesThatDoNotExistShowNothing) {
    // One run has no seltree script, and the other has kTrees, whose trees are only 0 and 1. In
    // both, tree 7 does not exist, so the script goes on without a choice mode.
    for (const std::string_view trees : {std::string_view{}, kTrees}) {
        ScriptRig rig;
        rig.script("main", "*seltree 7\n!V002=1\n*sleep 100000\n");
        if (!trees.empty()) rig.script("seltree", trees);
        Engine& e = rig.start();
        for (int i = 0; i < 3; ++i)
            rig.step();
        EXPECT_EQ(e.run.ChoiceMode, 0);
        EXPECT_EQ(e.vars.V(2), 1) << "the script goes on";
    }
}

} // namespace
} // namespace veskar
