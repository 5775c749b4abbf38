#pragma once
// The `view` definition script: the extras screens of the gallery. A line
// ":VIEW_0" with the mode buttons every view shares, then for each view a
// line ":NAME", its header block and its page blocks.
//
//   :VIEW_0
//   { M1:20,560,120,590 }
//   :VIEW_1
//   { TYPE:0  SET:2  GRA:G_PAGE,G_PAGE_LIT  THM_SIZE:160,120  1:40,60  NEXT:... }
//   { 1:A_DUSK,A_DUSK2   2:E_LETTER }
//   { 1:A_NIGHT }
//
// Lines are upper-cased before they are read. Every number is checked against
// the table it indexes; a line that breaks a rule is left out, and the reader
// says which line and why.

#include <array>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veskar {

constexpr int kViewPages = 18;
constexpr int kViewEntries = 50; // entries 1 ... 50 of a page
constexpr int kViewPicturesPerEntry = 50;
constexpr int kViewPageButtons = 18;
constexpr int kViewModeButtons = 10;
constexpr int kViewTypes = 4;
// A scene field (script or script:label) must fit the 30-byte script name.
constexpr std::size_t kViewSceneFieldMax = 29;
// A page block is read for at most this many lines.
constexpr int kViewPageBlockLines = 51;
// E bits a scene may name (the size of bank E).
constexpr int kViewSceneBits = 1024;
// Positions and sizes lie within -10000 ... 10000: far enough off the screen
// for anything a game draws, near enough that sums of them stay exact.
constexpr int kViewCoordinateLimit = 10000;
// An entry without a position line lies here: never drawn, never hit.
constexpr int kViewNoPosition = -999;

namespace view_type {
constexpr int kPictures = 0;
constexpr int kScenes = 1;
constexpr int kMusicList = 2;
constexpr int kMusicRoom = 3;
} // namespace view_type

// x1,y1,x2,y2; contains (x, y) when x1 <= x < x2 and y1 <= y < y2. Unset: all -1.
struct ViewRect {
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    bool contains(int x, int y) const { return x1 <= x && x < x2 && y1 <= y && y < y2; }
    bool operator==(const ViewRect&) const = default;
};

struct ViewButton {
    ViewRect rect;
    int from = 0, to = 99;
    int target = 0; // page buttons: the page it shows
    bool activeOn(int page) const { return from <= page && page <= to; }
    bool operator==(const ViewButton&) const = default;
};

// One entry line of a page block, as its view's type reads it.
struct ViewEntryLine {
    int entry = 0; // 1 ... 50
    int line = 0;  // of the definition, from 1
    std::string value;
    // Type 0: the picture names (at most 50, up to the first empty field).
    std::vector<std::string> pictures;
    // Type 1: the scene's E bit, its script field and its caption.
    int sceneBit = 0;
    std::string script;
    std::string title;
};

struct ViewPageBlock {
    std::optional<std::string> gra;     // normal,highlight
    std::vector<ViewEntryLine> entries; // in definition order
};

struct ViewDefinition {
    std::string name; // upper-cased
    int type = view_type::kPictures;
    int pageCount = 0; // SET
    std::optional<std::string> gra;
    std::optional<std::string> plate, plate2, perNum;
    std::optional<int> music;
    std::optional<std::pair<int, int>> thumbSize;
    ViewRect next, prev, exit, caption;
    int perX = 0, perY = 0;
    std::array<ViewButton, kViewPageButtons> pageButtons{};
    // The view's own mode buttons (set only where its header has an M line).
    std::array<std::optional<ViewButton>, kViewModeButtons> modeButtons{};
    std::array<int, kViewEntries + 1> entryX{}, entryY{};
    std::vector<ViewPageBlock> pages; // pageCount blocks (fewer when the script ends early)
};

struct ViewScript {
    // The mode buttons of ":VIEW_0".
    std::array<ViewButton, kViewModeButtons> sharedModes{};
    ViewDefinition view;
    // One line each ("view:LINE: what is wrong"), for lines left out.
    std::vector<std::string> problems;
};

// Reads ":VIEW_0" and the view `name` (case ignored) from the definition text
// (lines ended by NUL or LF). Fails, saying which, when either line is
// missing: no view opens then.
std::expected<ViewScript, std::string> parseViewScript(std::string_view text, std::string_view name);

// Only the view `name`, without ":VIEW_0" (the start-up lists); nothing when
// its line is missing.
std::optional<ViewDefinition> parseViewOnly(std::string_view text, std::string_view name,
                                            std::vector<std::string>& problems);

// The start-up lists: the picture names of a view in definition order
// (duplicates kept), and the scenes of a view with their E bits.
struct SceneListEntry {
    std::string script; // upper-cased script field
    int bit = 0;
};
std::vector<std::string> galleryPictureNames(const ViewDefinition& view);
std::vector<SceneListEntry> sceneListOf(const ViewDefinition& view);

} // namespace veskar
