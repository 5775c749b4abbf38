// The recollection definition "sys_flashbak": categories and lists, the bit
// number of every list line, and lines that cannot take their place.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "extras/recollection_definition.h"

namespace veskar {
namespace {

// Every newline is replaced with a NUL byte, so the definition reaches the parser with its lines
// split by '\0'.
std::string lines(std::string text) {
    for (char& c : text)
        if (c == '\n') c = '\0';
    return text;
}

RecollectionDefinition parse(const std::string& text, std::vector<std::string>& notes) {
    // "sys_flashbak" is the script name that starts each note.
    return parseRecollectionDefinition(lines(text), "sys_flashbak", notes);
}

TEST(RecollectionDefinition, ListLinesKeepTheirPositionsAsBitNumbers) {
    std::vector<std::string> notes;
    // "night1,night2" forms category 0 and "storm" forms category 1. The list lines from ":night1"
    // to ":end" take positions 0 … 8, and the blank line takes none. "tour,tour" gives text TOUR
    // and script TOUR. "after,AFTER" follows ":end" and is not read.
    const auto d = parse(":setting\nnight1,night2\nstorm\n:night1\n*First night\ntour,tour\n\n*\n"
                         "tower,Tower\n:night2\nwatch,watch\n:storm\n:end\nafter,AFTER\n",
                         notes);
    EXPECT_TRUE(notes.empty()) << notes.front();
    ASSERT_EQ(d.CategoryCount(), 2);
    EXPECT_EQ(d.CategoryLabels[0], (std::vector<std::string>{":NIGHT1", ":NIGHT2"}));
    EXPECT_EQ(d.CategoryLabels[1], (std::vector<std::string>{":STORM"}));
    const std::vector<std::string> texts{":NIGHT1", "*FIRST NIGHT", "TOUR",   "*",   "TOWER",
                                         ":NIGHT2", "WATCH",        ":STORM", ":END"};
    EXPECT_EQ(d.RecollectionTexts, texts);
    const std::vector<std::string> scripts{"", "", "TOUR", "", "TOWER", "", "WATCH", "", ""};
    EXPECT_EQ(d.RecollectionScripts, scripts);
    // The label is looked up in lower case and is still found at position 5. An unknown label
    // gives -1.
    EXPECT_EQ(d.positionOf(":night2"), 5);
    EXPECT_EQ(d.positionOf(":missing"), -1);
    // Only a line with a script is a scene. Position 2 is TOUR, 1 is a heading, 0 is a label, and
    // 9 is past the last line.
    EXPECT_TRUE(d.isScene(2));
    EXPECT_FALSE(d.isScene(1));
    EXPECT_FALSE(d.isScene(0));
    EXPECT_FALSE(d.isScene(9));
}

// Each bad line is said once, with the script and its line; the lines that
// follow keep their numbers.
TEST(RecollectionDefinition, BadLinesAreSkippedWithOneNoteEach) {
    struct Case {
        const char* name;
        std::string text;
        std::string note; // part of the one note expected
        int categories;
        int listLines;
    };
    std::string nine = ":SETTING\n";
    for (int i = 0; i < 9; ++i)
        nine += "C" + std::to_string(i) + "\n";
    nine += ":C0\n:END\n";
    std::string tooLong = ":SETTING\nA\n:A\n";
    for (int i = 0; i < 2100; ++i)
        tooLong += "S,X" + std::to_string(i) + "\n";
    const Case cases[] = {
        {"a ninth category", nine, "sys_flashbak:10: more than 8 categories", 8, 2},
        {"nine labels", ":SETTING\nA,B,C,D,E,F,G,H,I\n:A\n:END\n",
         "sys_flashbak:2: a category keeps at most 8", 1, 2},
        {"an empty label", ":SETTING\nA,,B\n:A\n:B\n:END\n", "sys_flashbak:2: a category keeps", 1, 3},
        {"a scene without a script", ":SETTING\nA\n:A\nlost\n:END\n",
         "sys_flashbak:4: a scene without a script", 1, 3},
        {"lines past the bits", tooLong, "sys_flashbak:2003: the lists hold at most 2000", 1, 2000},
        {"no end", ":SETTING\nA\n:A\nS,X", "sys_flashbak:5: no :END", 1, 2},
        {"labels without a list", ":SETTING\nA,B,C\n:A\n:END\n", "labels that name no list show none: :B :C",
         1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> notes;
        const auto d = parse(c.text, notes);
        // One note for the line (the nine categories also name lists that are missing).
        ASSERT_EQ(std::count_if(notes.begin(), notes.end(),
                                [&](const std::string& n) { return n.find(c.note) != std::string::npos; }),
                  1);
        // Every note is a single line.
        for (const std::string& n : notes)
            EXPECT_EQ(n.find('\n'), std::string::npos);
        // At most two notes: the case's own and the one about labels without a list.
        EXPECT_LE(notes.size(), 2u);
        EXPECT_EQ(d.CategoryCount(), c.categories);
        EXPECT_EQ(static_cast<int>(d.RecollectionTexts.size()), c.listLines);
        EXPECT_EQ(d.RecollectionTexts.size(), d.RecollectionScripts.size());
    }
}

// "OLD" comes before ":SETTING" and is not kept as a category, and no note is written for it.
TEST(RecollectionDefinition, ASecondSettingLineStartsTheCategoriesAgain) {
    std::vector<std::string> notes;
    const auto d = parse("OLD\n:SETTING\nNEW\n:NEW\n:END\n", notes);
    ASSERT_EQ(d.CategoryCount(), 1);
    EXPECT_EQ(d.CategoryLabels[0][0], ":NEW");
    EXPECT_TRUE(notes.empty());
}

} // namespace
} // namespace veskar
