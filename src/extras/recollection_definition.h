#pragma once
// The recollection menu's definition script "sys_flashbak": the categories
// with the labels of their lists, then every list line in order. A line's
// position in the lists is its recollection bit, so lines keep their places
// even when something about them is wrong.
//
//   :SETTING
//   NIGHT1,NIGHT2        a category: the labels of its lists (up to 8)
//   STORM
//   :NIGHT1              a list; "*text" heads a group, "*" alone separates
//   *The first night
//   The tour,TOUR        a scene: its text and the script that unlocks it
//   :END

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace veskar {

namespace recollection {
constexpr int kCategories = 8;    // categories kept
constexpr int kLabels = 8;        // labels (lists) per category
constexpr int kTabs = 6;          // categories that have a tab on screen
constexpr int kBits = 2000;       // recollection bits: list positions that can be unlocked
constexpr int kCells = 150;       // cells of the scene list
constexpr int kSlots = 10;        // record slots
constexpr int kSlotEntries = 50;  // entries stored per slot
constexpr int kSlotUsed = 25;     // entries a slot uses
constexpr int kSlotNameSize = 64; // bytes stored per slot name, its NUL included
constexpr int kSlotNameMax = 30;  // bytes the naming dialog keeps
} // namespace recollection

struct RecollectionDefinition {
    // Labels of each category, each ":" + the name as written (upper-cased).
    std::vector<std::vector<std::string>> CategoryLabels;
    int CategoryCount() const { return static_cast<int>(CategoryLabels.size()); }
    // Parallel: the whole line for labels, group headers and ":END" (with an
    // empty script), the text and the script name for scenes.
    std::vector<std::string> RecollectionTexts;
    std::vector<std::string> RecollectionScripts;

    // Position of the list line equal to `label` (ASCII case ignored), or -1.
    int positionOf(std::string_view label) const;
    // Whether position `i` holds a scene (a line that is neither a label nor a header).
    bool isScene(int i) const;
};

// Reads the decoded definition (lines ended by NUL or LF). Lines that cannot
// take their place are skipped, or kept without the part that does not fit;
// each gives one note naming `scriptName` and the line.
RecollectionDefinition parseRecollectionDefinition(std::string_view text, std::string_view scriptName,
                                                   std::vector<std::string>& notes);

} // namespace veskar
