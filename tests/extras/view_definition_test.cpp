// Reading the `view` definition: what each key sets, which lines are left
// out and why, and the start-up lists.

#include <gtest/gtest.h>

#include <string>

#include "extras/view_definition.h"

namespace veskar {
namespace {

// The shared VIEW_0 block takes five lines, and its M2 line carries two extra fields. The shared
// mode buttons are read from this block, not from the view being asked for.
constexpr const char* kShared = ":VIEW_0\n{\nM1:0,560,100,600\nM2:100,560,200,600,1,1\n}\n";

std::string withView(const std::string& header, const std::string& pages = "") {
    return std::string(kShared) + ":VIEW_1\n{\n" + header + "}\n" + pages;
}

TEST(ViewDefinition, ReadsHeaderPagesAndSharedModeButtons) {
    const std::string text = withView("type:0\nSET:2\nGRA:pg,pgl\nPLATE:LOCK\nPLATE2:HALF\nMUSIC:3\n"
                                      "THM_SIZE:100,80\nNEXT:700,560,800,600\nCAPTION:1,2,3,4\n"
                                      "PER_NUM:DIG\nPER_POS:600,20\nP0:10,10,40,40\nP12:50,10,80,40,0,5,1\n"
                                      "M3:1,2,3,4\n7:120,130\n",
                                      "{\n1:a01,a02,,a03\nGRA:p2,p2l\n}\n{\n2:b01\n}\n");
    // The lower-case name "view_1" still finds the block, and the name comes back as "VIEW_1".
    const auto parsed = parseViewScript(text, "view_1");
    ASSERT_TRUE(parsed.has_value()) << parsed.error();
    // The streamed message runs only when the expectation fails, so front() is read only when the
    // list is not empty.
    EXPECT_TRUE(parsed->problems.empty()) << parsed->problems.front();
    const ViewDefinition& v = parsed->view;
    EXPECT_EQ(v.name, "VIEW_1");
    EXPECT_EQ(v.pageCount, 2);
    // Names are stored upper-cased: "pg,pgl" comes back as "PG,PGL".
    EXPECT_EQ(v.gra, "PG,PGL");
    EXPECT_EQ(v.plate, "LOCK");
    EXPECT_EQ(v.plate2, "HALF");
    EXPECT_EQ(v.music, 3);
    EXPECT_EQ(v.thumbSize, (std::pair{100, 80}));
    EXPECT_EQ(v.next, (ViewRect{700, 560, 800, 600}));
    EXPECT_EQ(v.caption, (ViewRect{1, 2, 3, 4}));
    EXPECT_EQ(v.perNum, "DIG");
    EXPECT_EQ(v.perX, 600);
    // P0 gives only its rectangle, so the other three values take 0, 99 and 0. P12 gives all seven
    // fields and keeps them.
    EXPECT_EQ(v.pageButtons[0], (ViewButton{{10, 10, 40, 40}, 0, 99, 0}));
    EXPECT_EQ(v.pageButtons[12], (ViewButton{{50, 10, 80, 40}, 0, 5, 1}));
    ASSERT_TRUE(v.modeButtons[3].has_value());
    // M1 exists only in VIEW_0, and it is not copied into the view's own mode buttons.
    EXPECT_FALSE(v.modeButtons[1].has_value());
    // M2's extra fields 1,1 fill the second and third values, and the fourth stays 0.
    EXPECT_EQ(parsed->sharedModes[2], (ViewButton{{100, 560, 200, 600}, 1, 1, 0}));
    EXPECT_EQ(v.entryX[7], 120);
    // Entry 6 has no position line, so it keeps kViewNoPosition.
    EXPECT_EQ(v.entryX[6], kViewNoPosition);
    ASSERT_EQ(v.pages.size(), 2u);
    EXPECT_EQ(v.pages[0].gra, "P2,P2L");
    // The first empty field ends an entry's pictures.
    EXPECT_EQ(v.pages[0].entries[0].pictures, (std::vector<std::string>{"A01", "A02"}));
    // Pictures are gathered page by page in entry order: A01 and A02 from the first page, then B01
    // from the second. A03 after the empty field is lost.
    EXPECT_EQ(galleryPictureNames(v), (std::vector<std::string>{"A01", "A02", "B01"}));
}

TEST(ViewDefinition, MissingLinesOpenNothing) {
    // An empty VIEW_1 block gives no definition at all, rather than one with problems.
    EXPECT_FALSE(parseViewScript(":VIEW_1\n{\n}\n", "VIEW_1").has_value());
    // Only VIEW_0 is present, so there is no VIEW_1 to return.
    EXPECT_FALSE(parseViewScript(kShared, "VIEW_1").has_value());
    std::vector<std::string> problems;
    // The out-parameter list does not stand in for a result: an absent view still returns nothing.
    EXPECT_FALSE(parseViewOnly(kShared, "VIEW_2", problems).has_value());
}

// Each damaged line is left out with one message naming its line; the lines
// around it still count.
TEST(ViewDefinition, DamagedLinesAreLeftOutWithTheirLineNumber) {
    // The line number counts from 1 across the whole text built by withView.
    struct Case {
        const char* header;
        const char* pages;
        const char* says; // part of the one message
        int line;         // of the definition
    } cases[] = {
        {"TYPE:7\nSET:1\n", "{\n}\n", "TYPE 7", 8},
        {"SET:19\n", "", "SET 19", 8},
        {"SET:0\n", "", "SET 0", 8},
        {"SET:x\n", "", "'X' is not a whole number", 8},
        {"SET:1\nP18:0,0,1,1\n", "{\n}\n", "page button 18", 9},
        {"SET:1\nP3:0,0,1,1,0,99,17\n", "{\n}\n", "leads to page 17", 9},
        {"SET:1\nP3:0,0,1,1,0,99,-1\n", "{\n}\n", "leads to page -1", 9},
        {"SET:1\nM:0,0,1,1\n", "{\n}\n", "no digit", 9},
        {"SET:1\nNEXT:0,0,1\n", "{\n}\n", "NEXT: '' is not a whole number", 9},
        {"SET:1\n51:10,10\n", "{\n}\n", "entry '51'", 9},
        {"SET:1\n0:10,10\n", "{\n}\n", "entry '0'", 9},
        {"SET:1\n2:10,99999999999\n", "{\n}\n", "not a whole number", 9},
        {"SET:1\nTHM_SIZE:-5,10\n", "{\n}\n", "THM_SIZE", 9},
        {"SET:1\nEXIT:0,0,20000,600\n", "{\n}\n", "20000 is beyond", 9},
        {"SET:1\nPER_POS:0,-10001\n", "{\n}\n", "-10001 is beyond", 9},
        {"TYPE:1\nSET:1\n", "{\n1:1024,S1,T\n}\n", "scene bit 1024", 12},
        {"TYPE:1\nSET:1\n", "{\n1:-1,S1,T\n}\n", "scene bit -1", 12},
        {"TYPE:1\nSET:1\n", "{\n1:3,,T\n}\n", "no scene script", 12},
        {"TYPE:1\nSET:1\n", "{\n1:3,ABCDEFGHIJKLMNOPQRSTUVWXYZ:END,T\n}\n", "longer than 29", 12},
        {"TYPE:0\nSET:1\n", "{\n60:A01\n}\n", "entry '60'", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header + std::string(c.pages));
        const auto parsed = parseViewScript(withView(c.header, c.pages), "VIEW_1");
        ASSERT_TRUE(parsed.has_value());
        // Exactly one message per case shows that a bad line is reported once and that the
        // neighbouring lines raise nothing.
        ASSERT_EQ(parsed->problems.size(), 1u);
        const std::string& message = parsed->problems[0];
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        // Each message starts with "view:", the line number and ": ".
        EXPECT_TRUE(message.starts_with("view:" + std::to_string(c.line) + ": ")) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos);
        // Nothing out of range got through.
        const ViewDefinition& v = parsed->view;
        EXPECT_GE(v.type, 0);
        EXPECT_LT(v.type, kViewTypes);
        EXPECT_LE(v.pageCount, kViewPages);
        // std::max keeps the bound at 1 when the page count is 0, so the default target 0 still
        // passes.
        for (const auto& b : v.pageButtons)
            EXPECT_LT(b.target, std::max(v.pageCount, 1));
        for (const auto& page : v.pages)
            for (const auto& e : page.entries) {
                EXPECT_GE(e.entry, 1);
                EXPECT_LE(e.entry, kViewEntries);
                EXPECT_LT(e.sceneBit, kViewSceneBits);
            }
    }
}

TEST(ViewDefinition, PageBlocksEndAfterFiftyOneLinesAndMusicRoomsSkipThem) {
    // Entry numbers k % 50 + 1 run 2…50, then 1, then 2…11, all in range. Only the block's length
    // limit can cut the sixty lines down.
    std::string longPage = "{\n";
    for (int k = 1; k <= 60; ++k)
        longPage += std::to_string(k % 50 + 1) + ":P" + std::to_string(k) + "\n";
    const auto parsed = parseViewScript(withView("SET:1\n", longPage), "VIEW_1");
    ASSERT_TRUE(parsed.has_value());
    // "{" and 50 entry lines make the 51 lines of the block.
    EXPECT_EQ(parsed->view.pages[0].entries.size(), 50u);

    // In a music room (TYPE:3) the page block is still counted, but its GRA and entry lines are
    // skipped.
    const auto room = parseViewScript(withView("TYPE:3\nSET:1\n", "{\nGRA:X,Y\n1:A\n}\n"), "VIEW_1");
    ASSERT_TRUE(room.has_value());
    ASSERT_EQ(room->view.pages.size(), 1u);
    EXPECT_TRUE(room->view.pages[0].entries.empty());
    EXPECT_FALSE(room->view.pages[0].gra.has_value());
}

TEST(ViewDefinition, SceneListTakesEveryScenedEntry) {
    std::vector<std::string> problems;
    // Three scened entries spread over two pages, read without any VIEW_0 block.
    const auto view =
        parseViewOnly(":VIEW_2\n{\nTYPE:1\nSET:2\n}\n{\n1:5,K05:START,Title\n2:7,scn\n}\n{\n1:9,other\n}\n",
                      "VIEW_2", problems);
    ASSERT_TRUE(view.has_value());
    const auto scenes = sceneListOf(*view);
    ASSERT_EQ(scenes.size(), 3u);
    // The script keeps its colon part whole, and "scn" comes back upper-cased.
    EXPECT_EQ(scenes[0].script, "K05:START");
    EXPECT_EQ(scenes[0].bit, 5);
    EXPECT_EQ(scenes[1].script, "SCN");
    // The third scene comes from the second page, so the list runs across page blocks.
    EXPECT_EQ(scenes[2].bit, 9);
    EXPECT_EQ(view->pages[0].entries[0].title, "TITLE");
}

} // namespace
} // namespace veskar
