// The recollection menu on screen: drawing, the pointer, clicks and drops.

#include <algorithm>

#include "core/sjis.h"
#include "extras/recollection.h"
#include "platform/keys.h"
#include "script/registers.h"
#include "shell/engine.h"
#include "shell/key_navigation.h"
#include "text/plain_text.h"

namespace veskar {

namespace {
using namespace recollection;

// Screen layout of the menu.
constexpr int kTabX1 = 20, kTabX2 = 198, kTabY = 20, kTabPitch = 30;
// The page selector is a column of cells kSelectorCell tall. ss_kaiso_p holds the unlit column at
// x 0 and the lit cells at x kSelectorW, so page s is lit by copying its cell from the second
// column.
constexpr int kSelectorX = 520, kSelectorY = 402, kSelectorW = 20, kSelectorCell = 46;
// The scene list is three columns of kColumnW by rows of kRowH from (kListX, kListY), and its
// right and bottom edges are inclusive. Only rows 0 to 27 end inside kListBottom, so of the kCells
// cells only 0 to 83 lie in the list area.
constexpr int kListX = 25, kListY = 155, kColumnW = 166, kRowH = 15, kListRight = 522, kListBottom = 574;
// Slot cells go five to a row, so the ten slots fill the two rows kGrid covers (5 × 36 by 2 × 40).
constexpr int kGridX = 420, kGridY = 20, kGridCellW = 36, kGridCellH = 40;
constexpr Rect kGrid{kGridX, kGridY, 180, 80};
constexpr Rect kNameArea{420, 100, 360, 40};
constexpr Point kNameText{428, 108};
// Playlist rows are kEntryPitch apart from the panel top: 25 rows of 14 fill its 350 pixels and
// end at kPanelBottom.
constexpr Rect kPanel{570, 160, 200, 350};
constexpr int kEntryX = 576, kEntryPitch = 14, kPanelRight = 775, kPanelBottom = 510;
constexpr Point kLabelSize{160, 16};
// Indexed by button number. The zero-width entries are numbers with no button, and they are
// skipped wherever the buttons are tested or listed.
constexpr std::array<Rect, 8> kButtons{{
    {},
    {718, 0, 84, 32},    // 1 leave
    {705, 517, 80, 80},  // 2 play the slot
    {558, 545, 128, 45}, // 3 clear the slot
    {},
    {},
    {},
    {609, 38, 125, 46}, // 7 name the slot
}};
constexpr int kLeave = 1, kPlay = 2, kClear = 3, kName = 7;

// Bases of the hover codes. hitTest gives a list cell as its own number, playlist row n as
// kHoverEntry + n, button b as kHoverButton + b and slot s as kHoverSlot + s. MenuHover holds
// these codes, and DragSource holds either the entry code or the cell number plus one.
constexpr int kHoverEntry = 200, kHoverButton = 300, kHoverSlot = 400;

// Half-open test: the right and bottom edges are outside.
bool inside(Rect r, Point p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}
// Unlike inside, both edges count here, so x 522 and y 574 are in the list.
bool inList(Point p) { return p.x >= kListX && p.x <= kListRight && p.y >= kListY && p.y <= kListBottom; }
// Rows start at kEntryX, six pixels into the panel. The bottom edge kPanelBottom is outside, so a
// row index taken from a point here is 0 to 24.
bool inPanel(Point p) {
    return p.x >= kEntryX && p.x <= kPanelRight && p.y >= kPanel.y && p.y < kPanelBottom;
}
// Cell number of a point in the list: the column plus three per row. For (200, 170), 175 / 166 = 1
// and 15 / 15 = 1, giving cell 4. It only means something for points that inList accepts.
int cellAt(Point p) { return (p.x - kListX) / kColumnW + ((p.y - kListY) / kRowH) * 3; }
// Top-left of a cell's text, the inverse of cellAt: cell 4 gives (191, 170).
Point cellText(int cell) { return {kColumnW * (cell % 3) + kListX, kRowH * (cell / 3) + kListY}; }
// Where the keys point at playlist row `n`.
Rect entryTarget(int n) {
    // Spans from kEntryX to kPanelRight inclusive, 200 pixels.
    return {kEntryX, kPanel.y + kEntryPitch * n, kPanelRight + 1 - kEntryX, kEntryPitch};
}
// Where the keys point at the scene in `cell`.
Rect cellTarget(int cell) {
    const Point text = cellText(cell);
    // Clipped so the target never ends past kListRight.
    return {text.x, text.y, std::min(kColumnW, kListRight + 1 - text.x), kRowH};
}
// Slot 7 is column 2 of row 1, at (492, 60).
Rect slotCell(int s) {
    return {kGridX + kGridCellW * (s % 5), kGridY + kGridCellH * (s / 5), kGridCellW, kGridCellH};
}
Rect tabRect(int i) { return {kTabX1, kTabY + kTabPitch * i, kTabX2 - kTabX1, kTabPitch}; }
// Index conversion for the std::array and std::vector subscripts.
std::size_t at(int i) { return static_cast<std::size_t>(i); }
} // namespace

// --- Drawing ---------------------------------------------------------------------

void Recollection::drawText(Picture& target, std::string_view text, int x, int y, int height, bool bold,
                            Colour colour) {
    // Nothing is drawn while no font set is loaded.
    if (engine_.fonts == nullptr) return;
    // The face name is converted to Shift-JIS once and kept for every later call.
    static const std::string kFace = sjisText("ＭＳ Ｐゴシック");
    drawPlainText(*engine_.fonts, PlainTextStyle{kFace, height, bold, colour}, text, target, x, y);
}

// The text is that of the scene whose position CellItem holds for the cell. With shadow, it is
// drawn first in black one pixel right and down, then in colour on top.
void Recollection::drawCellText(Picture& target, int cell, bool bold, bool shadow, Colour colour) {
    const int item = CellItem[at(cell)];
    const Point p = cellText(cell);
    const std::string& text = textOf(item);
    if (shadow) drawText(target, text, p.x + 1, p.y + 1, 11, bold, makeColour(0, 0, 0));
    drawText(target, text, p.x, p.y, 11, bold, colour);
}

// Showing the composed frame also wipes anything drawn straight onto the window, such as a hover
// highlight or the drag label.
void Recollection::showNextScreen() { engine_.host.showFrame(engine_.pictures.nextScreen); }

// Copies `area` from `from` to the same place in the window and presents only that area. It is
// used with ss_kaiso2 to light a button or a slot cell.
void Recollection::copyToWindow(const Picture& from, Rect area) {
    engine_.host.windowPicture().copyFrom(from, area.x, area.y, area.width, area.height, area.x, area.y);
    engine_.host.present(area);
}

// Recomposes nextScreen from scratch: the ss_kaiso background, the current tab lit from ss_kaiso2
// and, for a category with two or more lists, the selector with the current page lit.
// DrawSceneList and DrawSlotPanel draw over it, so it must come first.
void Recollection::DrawMenuBase() {
    Picture& next = engine_.pictures.nextScreen;
    next.fill(0);
    next.copyFrom(ss_kaiso, 0, 0, ss_kaiso.width(), ss_kaiso.height(), 0, 0);
    const Rect tab = tabRect(CurrentCategory);
    next.copyFrom(ss_kaiso2, tab.x, tab.y, tab.width, tab.height, tab.x, tab.y);
    if (CurrentCategory < definition.CategoryCount()) {
        const int n = static_cast<int>(definition.CategoryLabels[at(CurrentCategory)].size());
        if (n >= 2) {
            const int s = SubPage[at(CurrentCategory)];
            next.copyFrom(ss_kaiso_p, 0, 0, kSelectorW, kSelectorCell * n, kSelectorX, kSelectorY);
            next.copyFrom(ss_kaiso_p, kSelectorW, kSelectorCell * s, kSelectorW, kSelectorCell, kSelectorX,
                          kSelectorY + kSelectorCell * s);
        }
    }
    // Resets the auto and quick-skip registers and the skip flag, so the menu runs with both off.
    engine_.vars.S(reg::kAutoLevel) = 0;
    engine_.vars.S(reg::kQuickSkipLit) = 0;
    engine_.run.SkipActive = false;
}

void Recollection::DrawSceneList() {
    // CellItem maps each cell to the list position of the lit scene it shows, with 0 for an empty
    // cell. Clearing it first leaves nothing clickable when the category, the page or its label is
    // missing.
    CellItem.fill(0);
    if (CurrentCategory >= definition.CategoryCount()) return;
    const auto& labels = definition.CategoryLabels[at(CurrentCategory)];
    const int page = SubPage[at(CurrentCategory)];
    if (page < 0 || page >= static_cast<int>(labels.size())) return;
    const int start = definition.positionOf(labels[at(page)]);
    if (start < 0) return;
    const auto& texts = definition.RecollectionTexts;
    const auto& bits = engine_.vars.recollection;
    Picture& next = engine_.pictures.nextScreen;
    int cell = 0;
    // Walks the lines after the page's label until the next label or :END, covering at most kCells
    // - 1 lines and kCells cells.
    for (int i = start + 1; i < start + kCells && i < static_cast<int>(texts.size()) && cell < kCells; ++i) {
        const std::string& line = texts[at(i)];
        // A ':' line ends the list.
        if (!line.empty() && line[0] == ':') break;
        if (!line.empty() && line[0] == '*') {
            // A header starts a fresh row, so cell 4 rounds up to 6.
            if (cell % 3 != 0) cell += 3 - cell % 3;
            const std::string_view header = std::string_view(line).substr(1);
            if (bits.test(i) && cell < kCells) {
                const Point p = cellText(cell);
                drawText(next, header, p.x + 1, p.y + 1, 11, true, makeColour(0, 0, 0));
                drawText(next, header, p.x, p.y, 11, true, makeColour(255, 255, 255));
            }
            // A lit header with text takes the row, and so does any unlit header. A lit bare '*'
            // takes none and only ends the row in progress. An unlit header therefore leaves a
            // blank row.
            if (!(bits.test(i) ? header : std::string_view(line)).empty()) cell += 3;
            continue;
        }
        // An unlit scene still uses its cell and leaves a blank there, so lit scenes keep their
        // places.
        if (bits.test(i)) {
            CellItem[at(cell)] = i;
            drawCellText(next, cell, false, true, makeColour(255, 255, 255));
        }
        ++cell;
    }
}

// Builds slotPanel, an off-screen picture of the panel holding the current slot's rows. It also
// draws into nextScreen the slot grid with the current slot lit and the slot's name. The panel
// itself is not put into nextScreen here; callers copy slotPanel in afterwards.
void Recollection::DrawSlotPanel() {
    Picture& next = engine_.pictures.nextScreen;
    slotPanel.resize(kPanel.width, kPanel.height);
    slotPanel.fill(0);
    slotPanel.copyFrom(ss_kaiso, kPanel.x, kPanel.y, kPanel.width, kPanel.height, 0, 0);
    next.copyFrom(ss_kaiso, kGrid.x, kGrid.y, kGrid.width, kGrid.height, kGrid.x, kGrid.y);
    const Rect cell = slotCell(CurrentSlot);
    next.copyFrom(ss_kaiso2, cell.x, cell.y, cell.width, cell.height, cell.x, cell.y);
    std::string& name = slotTable.RecordSlotNames[at(CurrentSlot)];
    // An empty name is replaced by the default in the table itself, so the default is what gets
    // stored.
    if (name.empty()) name = "Record Slot " + std::to_string(CurrentSlot + 1);
    next.copyFrom(ss_kaiso, kNameArea.x, kNameArea.y, kNameArea.width, kNameArea.height, kNameArea.x,
                  kNameArea.y);
    drawText(next, name, kNameText.x, kNameText.y, 22, false, makeColour(255, 255, 255));
    const Playlist& list = currentPlaylist();
    // Rows are drawn at x 6 in panel coordinates, which is kEntryX on screen. Any non-zero entry
    // among the 25 used is drawn at its own row.
    for (int n = 0; n < kSlotUsed; ++n)
        if (list[at(n)] != 0)
            drawText(slotPanel, textOf(list[at(n)]), 6, kEntryPitch * n, 12, false,
                     makeColour(255, 255, 255));
}

// The panel goes into nextScreen, which the window then shows.
void Recollection::redrawAll() {
    // DrawMenuBase clears nextScreen, so it runs first, and slotPanel is copied in only after
    // DrawSlotPanel has rebuilt it.
    DrawMenuBase();
    DrawSceneList();
    DrawSlotPanel();
    engine_.pictures.nextScreen.copyFrom(slotPanel, 0, 0, kPanel.width, kPanel.height, kPanel.x, kPanel.y);
    showNextScreen();
}

// The label is a grey 160 by 16 box with white text over a black shadow.
void Recollection::prepareDragLabel(std::string_view text) {
    dragLabel.resize(kLabelSize.x, kLabelSize.y);
    dragLabel.fill(makeColour(128, 128, 128));
    drawText(dragLabel, text, 1, 1, 12, true, makeColour(0, 0, 0));
    drawText(dragLabel, text, 0, 0, 12, true, makeColour(255, 255, 255));
}

void Recollection::drawDragLabel(Point p) {
    Picture& window = engine_.host.windowPicture();
    // DragGrab is the pointer's offset from the label's top-left, so old and now are where the
    // label was and where it goes.
    const Point old{DragLast.x - DragGrab.x, DragLast.y - DragGrab.y};
    const Point now{p.x - DragGrab.x, p.y - DragGrab.y};
    // The area under the old label is restored from nextScreen before the label is drawn at its
    // new place.
    window.copyFrom(engine_.pictures.nextScreen, old.x, old.y, kLabelSize.x, kLabelSize.y, old.x, old.y);
    window.copyFrom(dragLabel, 0, 0, kLabelSize.x, kLabelSize.y, now.x, now.y);
    // One present covering both places, so the label never flickers.
    const int x0 = std::min(old.x, now.x), y0 = std::min(old.y, now.y);
    const int x1 = std::max(old.x, now.x) + kLabelSize.x, y1 = std::max(old.y, now.y) + kLabelSize.y;
    const int cx0 = std::clamp(x0, 0, 800), cy0 = std::clamp(y0, 0, 600);
    const int cx1 = std::clamp(x1, 0, 800), cy1 = std::clamp(y1, 0, 600);
    if (cx1 > cx0 && cy1 > cy0) engine_.host.present({cx0, cy0, cx1 - cx0, cy1 - cy0});
}

// --- The pointer ----------------------------------------------------------------

int Recollection::hitTest(Point p) const {
    // Inside the list area only cells count. A cell from 1 to 99 that holds a scene gives its own
    // number; anything else there gives 0 without looking further.
    if (inList(p)) {
        const int c = cellAt(p);
        return c >= 1 && c < 100 && CellItem[at(c)] != 0 ? c : 0;
    }
    // An empty panel row falls through to the buttons and the slot grid.
    if (inPanel(p)) {
        const int n = (p.y - kPanel.y) / kEntryPitch;
        if (n < kSlotUsed && slotTable.SlotPlaylists[at(CurrentSlot)][at(n)] != 0) return kHoverEntry + n;
    }
    for (int b = 1; b < static_cast<int>(kButtons.size()); ++b)
        if (kButtons[at(b)].width != 0 && inside(kButtons[at(b)], p)) return kHoverButton + b;
    // Slot code from the grid cell: (500, 70) is column 2, row 1, slot 7.
    if (inside(kGrid, p)) return kHoverSlot + (p.x - kGridX) / kGridCellW + ((p.y - kGridY) / kGridCellH) * 5;
    return 0;
}

// The list position of the scene under p: the cell's CellItem anywhere in the list area, or the
// entry of a filled playlist row. It is 0 when there is none.
int Recollection::itemAt(Point p) const {
    if (inList(p)) {
        const int c = cellAt(p);
        return c >= 0 && c < kCells ? CellItem[at(c)] : 0;
    }
    const int hit = hitTest(p);
    if (hit >= kHoverEntry && hit < kHoverEntry + kSlotUsed)
        return slotTable.SlotPlaylists[at(CurrentSlot)][at(hit - kHoverEntry)];
    return 0;
}

// The rectangles that keyboard navigation may move the pointer to; the result is empty while the
// menu is closed.
std::vector<Rect> Recollection::keyTargets() const {
    std::vector<Rect> targets;
    if (!menuOpen()) return targets;
    // While something is held, only drop places are offered. These are each filled row plus the
    // first empty one, which appends, never going past row 24. A held playlist entry also gets the
    // whole list area, where a drop removes it. With two entries used, rows 0 to 2 are offered;
    // with all 25, rows 0 to 24.
    if (DragSource != 0) {
        const Playlist& list = slotTable.SlotPlaylists[at(CurrentSlot)];
        const int used =
            static_cast<int>(std::find(list.begin(), list.begin() + kSlotUsed, 0) - list.begin());
        for (int n = 0; n <= std::min(used, kSlotUsed - 1); ++n)
            targets.push_back(entryTarget(n));
        if (DragSource >= kHoverEntry)
            targets.push_back({kListX, kListY, kListRight + 1 - kListX, kListBottom + 1 - kListY});
        return targets;
    }
    const int categories = std::min(definition.CategoryCount(), kTabs);
    for (int i = 0; i < categories; ++i)
        targets.push_back(tabRect(i));
    auto underTab = [&](Point p) {
        for (int i = 0; i < categories; ++i)
            if (inside(tabRect(i), p)) return true;
        return false;
    };
    if (CurrentCategory < definition.CategoryCount()) {
        const int n = static_cast<int>(definition.CategoryLabels[at(CurrentCategory)].size());
        for (int s = 0; n >= 2 && s < n; ++s)
            targets.push_back({kSelectorX, kSelectorY + kSelectorCell * s, kSelectorW, kSelectorCell});
    }
    for (int c = 0; c < kCells; ++c) {
        if (CellItem[at(c)] == 0) continue;
        const Rect cell = cellTarget(c);
        // A click there would go to a tab first.
        if (cell.y + cell.height <= kListBottom + 1 && !underTab(centreOf(cell))) targets.push_back(cell);
    }
    for (int s = 0; s < kSlots; ++s)
        targets.push_back(slotCell(s));
    const Playlist& list = slotTable.SlotPlaylists[at(CurrentSlot)];
    // Playlist rows are offered up to the first empty one.
    for (int n = 0; n < kSlotUsed && list[at(n)] != 0; ++n)
        targets.push_back(entryTarget(n));
    for (int b = 1; b < static_cast<int>(kButtons.size()); ++b)
        if (kButtons[at(b)].width != 0) targets.push_back(kButtons[at(b)]);
    return targets;
}

Rect Recollection::leaveTarget() { return kButtons[kLeave]; }

// True only when nothing is held and p is over the scene MenuHover marks. In the list area
// MenuHover holds the cell number and elsewhere the hit code, so the matching measure is compared.
bool Recollection::sceneLitAt(Point p) const {
    if (!menuOpen() || DragSource != 0 || MenuHover == 0 || itemAt(p) == 0) return false;
    return (inList(p) ? cellAt(p) : hitTest(p)) == MenuHover;
}

// --- What is heard -------------------------------------------------------------

std::string_view Recollection::listHeading(std::string_view label) const {
    // A list's heading is the header line right after its label, without its '*', and only when
    // that line's bit is lit. A bare '*', an unlit header or any other line gives an empty view.
    const int start = definition.positionOf(label);
    if (start < 0 || start + 1 >= static_cast<int>(definition.RecollectionTexts.size())) return {};
    const std::string& line = definition.RecollectionTexts[at(start + 1)];
    if (line.size() < 2 || line[0] != '*' || !engine_.vars.recollection.test(start + 1)) return {};
    return std::string_view(line).substr(1);
}

std::string Recollection::spokenAt(Point p) const {
    const auto number = [](int n) { return std::to_string(n); };
    const Playlist& list = slotTable.SlotPlaylists[at(CurrentSlot)];
    // While something is held, only drop places are spoken: the panel row counted from 1, and, for
    // a held entry, the list area, where a drop removes it.
    if (DragSource != 0) {
        if (inPanel(p)) return number((p.y - kPanel.y) / kEntryPitch + 1) + sjisText("番目に置く");
        if (inList(p) && DragSource >= kHoverEntry) return sjisText("再生リストから外す");
        return {};
    }
    const std::string selected = sjisText("、選択中");
    // Tabs are tested first because they overlap the top of the list. A tab's text is its number
    // plus, when lit, the heading of its category's first list. The current tab, page or slot gets
    // the selected suffix.
    const int categories = std::min(definition.CategoryCount(), kTabs);
    for (int i = 0; i < categories; ++i) {
        if (!inside(tabRect(i), p)) continue;
        const auto& labels = definition.CategoryLabels[at(i)];
        std::string text = sjisText("分類") + number(i + 1);
        if (!labels.empty())
            if (const std::string_view heading = listHeading(labels.front()); !heading.empty())
                text += " " + std::string(heading);
        return i == CurrentCategory ? text + selected : text;
    }
    if (CurrentCategory < definition.CategoryCount()) {
        const auto& labels = definition.CategoryLabels[at(CurrentCategory)];
        const int n = static_cast<int>(labels.size());
        if (n >= 2 && p.x >= kSelectorX && p.x < kSelectorX + kSelectorW && p.y >= kSelectorY &&
            p.y < kSelectorY + kSelectorCell * n) {
            const int page = (p.y - kSelectorY) / kSelectorCell;
            std::string text = sjisText("ページ") + number(page + 1);
            if (const std::string_view heading = listHeading(labels[at(page)]); !heading.empty())
                text += " " + std::string(heading);
            return page == SubPage[at(CurrentCategory)] ? text + selected : text;
        }
    }
    if (inList(p)) {
        const int c = cellAt(p);
        return c >= 0 && c < kCells && CellItem[at(c)] != 0 ? textOf(CellItem[at(c)]) : std::string();
    }
    const int hit = hitTest(p);
    if (hit >= kHoverEntry && hit < kHoverButton) {
        const int n = hit - kHoverEntry;
        return number(n + 1) + sjisText("番目 ") + textOf(list[at(n)]);
    }
    if (hit >= kHoverButton && hit < kHoverSlot) {
        switch (hit - kHoverButton) {
        case kLeave:
            return sjisText("戻る");
        case kPlay:
            return sjisText("再生リストを再生");
        case kClear:
            return sjisText("再生リストを空にする");
        case kName:
            return sjisText("スロットに名前を付ける");
        default:
            return {};
        }
    }
    if (hit >= kHoverSlot) {
        const int slot = hit - kHoverSlot;
        const Playlist& slotList = slotTable.SlotPlaylists[at(slot)];
        // Counts the filled entries among the 25 used.
        const auto scenes =
            std::count_if(slotList.begin(), slotList.begin() + kSlotUsed, [](int v) { return v != 0; });
        std::string text = sjisText("記録スロット") + number(slot + 1);
        // A slot the player never named shows "Record Slot N", which the number already says.
        if (const std::string& name = slotTable.RecordSlotNames[at(slot)];
            !name.empty() && name != "Record Slot " + number(slot + 1))
            text += " " + name;
        text += sjisText("、") + number(static_cast<int>(scenes)) + sjisText("場面");
        return slot == CurrentSlot ? text + selected : text;
    }
    return {};
}

// Speaks only when the text changes. An empty text is remembered without being spoken, so leaving
// a place and coming back to it speaks it again.
void Recollection::narrateAt(Point p) {
    std::string text = spokenAt(p);
    if (text == narrated_) return;
    narrated_ = std::move(text);
    if (!narrated_.empty()) engine_.narrator.itemReached(narrated_);
}

// Narration comes first, so a drag move is spoken too. While something is held, the label follows
// the pointer and nothing is lit.
void Recollection::RecollectionMouseMove(Point p) {
    if (!menuOpen()) return;
    narrateAt(p);
    if (DragSource != 0) {
        drawDragLabel(p);
        DragLast = p;
        return;
    }
    Picture& window = engine_.host.windowPicture();
    // A list highlight is drawn in green straight on the window after the frame is restored.
    // Moving onto an empty cell keeps the previous highlight.
    if (inList(p)) {
        const int c = cellAt(p);
        if (c != MenuHover && c >= 0 && c < kCells && CellItem[at(c)] != 0) {
            showNextScreen();
            drawCellText(window, c, false, false, makeColour(0, 255, 0));
            engine_.host.present();
            MenuHover = c;
        }
        return;
    }
    const int hit = hitTest(p);
    // The stored slotPanel is copied back over the panel to clear the previous row, the hovered
    // row is redrawn in blue, and only the panel is presented.
    if (hit >= kHoverEntry && hit < kHoverButton) {
        if (hit != MenuHover) {
            const int n = hit - kHoverEntry;
            window.copyFrom(slotPanel, 0, 0, kPanel.width, kPanel.height, kPanel.x, kPanel.y);
            drawText(window, textOf(currentPlaylist()[at(n)]), kEntryX, kPanel.y + kEntryPitch * n, 12, false,
                     makeColour(0, 0, 255));
            engine_.host.present(kPanel);
            MenuHover = hit;
        }
        return;
    }
    if (hit >= kHoverButton && hit < kHoverSlot) {
        if (hit != MenuHover) {
            showNextScreen();
            copyToWindow(ss_kaiso2, kButtons[at(hit - kHoverButton)]);
            MenuHover = hit;
        }
        return;
    }
    if (hit >= kHoverSlot) {
        // The current slot is already lit, so hovering it changes nothing.
        if (hit - kHoverSlot != CurrentSlot && hit != MenuHover) {
            showNextScreen();
            copyToWindow(ss_kaiso2, slotCell(hit - kHoverSlot));
            MenuHover = hit;
        }
        return;
    }
    // Off every target, the frame is restored and the hover is cleared.
    if (MenuHover != 0) {
        showNextScreen();
        MenuHover = 0;
    }
}

// Presses are taken in this order: a tab other than the current one, a selector page, a double
// press on a scene, a right press for a preview, a drag, then a slot or a button.
void Recollection::RecollectionMouseDown(MouseButton button, Point p) {
    if (!menuOpen()) return;
    // Any running preview is stopped first.
    if (PreviewCountdown > 0) stopPreview();
    for (int i = 0; i < std::min(definition.CategoryCount(), kTabs); ++i)
        if (i != CurrentCategory && inside(tabRect(i), p)) {
            CurrentCategory = i;
            redrawAll();
            narrateAt(p);
            return;
        }
    if (CurrentCategory < definition.CategoryCount()) {
        const int n = static_cast<int>(definition.CategoryLabels[at(CurrentCategory)].size());
        if (n >= 2 && p.x >= kSelectorX && p.x < kSelectorX + kSelectorW && p.y >= kSelectorY &&
            p.y < kSelectorY + kSelectorCell * n) {
            // SubPage keeps one page per category, so switching back to a category returns to the
            // page left there.
            SubPage[at(CurrentCategory)] = (p.y - kSelectorY) / kSelectorCell;
            redrawAll();
            narrateAt(p);
            return;
        }
    }
    const int item = itemAt(p);
    // DoubleClickCountdown is set to 5 when a press starts a drag. A second left press on a scene
    // while it is non-zero replays that scene alone.
    if (button == MouseButton::Left && DoubleClickCountdown != 0 && item != 0) {
        ReplayPlaylist.fill(0);
        ReplayPlaylist[0] = item;
        replayPosition = 0;
        sceneSkipShown_ = false;
        startReplay();
        return;
    }
    // A right press previews the scene under p, if there is one, and clears the hover.
    if (button == MouseButton::Right) {
        if (item != 0) StartPreview(scriptOf(item));
        MenuHover = 0;
        return;
    }
    if (startDrag(p, false)) {
        DoubleClickCountdown = 5;
        return;
    }
    // A press on an empty part of the list area does nothing further.
    if (inList(p)) return;
    const int hit = hitTest(p);
    // Selecting a slot rebuilds only the panel, the grid and the name, then shows the frame.
    if (hit >= kHoverSlot) {
        CurrentSlot = hit - kHoverSlot;
        DrawSlotPanel();
        engine_.pictures.nextScreen.copyFrom(slotPanel, 0, 0, kPanel.width, kPanel.height, kPanel.x,
                                             kPanel.y);
        showNextScreen();
        narrateAt(p);
    } else if (hit >= kHoverButton) {
        pressButton(hit - kHoverButton);
    }
}

// Holds the scene in the cell under p, or the playlist entry under p, and returns false with
// nothing changed when there is neither. DragSource is either the cell plus one, so cell 0 differs
// from 0 (nothing held), or the entry's hit code kHoverEntry + n.
bool Recollection::startDrag(Point p, bool byKeys) {
    if (inList(p)) {
        const int c = cellAt(p);
        if (c < 0 || c >= kCells || CellItem[at(c)] == 0) return false;
        DragSource = c + 1;
        prepareDragLabel(textOf(CellItem[at(c)]));
        const Point text = cellText(c);
        // DragGrab is the pointer's offset from the text's top-left, so the label starts over the
        // text it lifts.
        DragGrab = {p.x - text.x, p.y - text.y};
    } else {
        const int hit = hitTest(p);
        if (hit < kHoverEntry || hit >= kHoverButton) return false;
        const int n = hit - kHoverEntry;
        DragSource = hit;
        prepareDragLabel(textOf(currentPlaylist()[at(n)]));
        DragGrab = {p.x - kEntryX, p.y - (kPanel.y + kEntryPitch * n)};
    }
    // The keys hold the label by its middle, so that the row under the
    // pointer is the row the label covers.
    if (byKeys) DragGrab = {kLabelSize.x / 2, kLabelSize.y / 2};
    DragLast = p;
    drawDragLabel(p);
    // The held item is read back from DragSource using the same encoding.
    const int item = DragSource >= kHoverEntry ? currentPlaylist()[at(DragSource - kHoverEntry)]
                                               : CellItem[at(DragSource - 1)];
    narrated_ = textOf(item) + sjisText("、移動中");
    engine_.narrator.itemReached(narrated_);
    return true;
}

// The button is lit in the window first. Playing, clearing and naming then act on the current
// slot.
void Recollection::pressButton(int b) {
    copyToWindow(ss_kaiso2, kButtons[at(b)]);
    Playlist& list = currentPlaylist();
    switch (b) {
    case kLeave:
        leaveMenu();
        break;
    case kPlay:
        // An empty playlist is not played.
        if (list[0] == 0) break;
        ReplayPlaylist = list;
        replayPosition = 0;
        // sceneSkipShown_ is set only when the list holds a second scene; a double press sets it
        // false.
        sceneSkipShown_ = list[1] != 0;
        startReplay();
        break;
    case kClear:
        list.fill(0);
        DrawSlotPanel();
        engine_.pictures.nextScreen.copyFrom(slotPanel, 0, 0, kPanel.width, kPanel.height, kPanel.x,
                                             kPanel.y);
        showNextScreen();
        MenuHover = 0;
        break;
    case kName: {
        std::string& name = slotTable.RecordSlotNames[at(CurrentSlot)];
        // Busy is raised only for the duration of the naming dialog.
        ++engine_.run.Busy;
        const auto edited = engine_.host.editRecollectionSlotName(name);
        --engine_.run.Busy;
        // A cancelled dialog keeps the old name; an edited one is cut to kSlotNameMax bytes.
        if (edited) name = cutText(*edited, kSlotNameMax);
        DrawSlotPanel();
        // The name is drawn in nextScreen; the window shows it with the panel.
        engine_.pictures.nextScreen.copyFrom(slotPanel, 0, 0, kPanel.width, kPanel.height, kPanel.x,
                                             kPanel.y);
        showNextScreen();
        MenuHover = 0;
        break;
    }
    default:
        break;
    }
}

void Recollection::RecollectionMouseUp(Point p) {
    if (!menuOpen() || DragSource == 0) return;
    // The drop is judged at a point 50 right and 10 down from the label's top-left, not at the
    // pointer. For a label at (560, 300) the point is (610, 310), which is panel row (310 - 160) /
    // 14 = 10.
    const Point drop{p.x + 50 - DragGrab.x, p.y + 10 - DragGrab.y};
    // The same area as inPanel: x 576 to 775, y 160 to 509.
    const bool onPanel = drop.x > 575 && drop.x < 776 && drop.y > 159 && drop.y < 510;
    dropHeld(onPanel ? std::optional<int>((drop.y - kPanel.y) / kEntryPitch) : std::nullopt);
}

// Ends the drag. With a row, the held item goes onto the playlist there; without one, a held entry
// is removed and a held scene changes nothing. Returns the row the item landed on.
std::optional<int> Recollection::dropHeld(std::optional<int> row) {
    MenuHover = 0;
    Playlist& list = currentPlaylist();
    const bool fromEntry = DragSource >= kHoverEntry;
    const int from = fromEntry ? DragSource - kHoverEntry : -1;
    std::optional<int> landed;
    if (row) {
        const int cell = DragSource - 1;
        // The item is read before dropOnPlaylist removes the entry it came from.
        const int item = fromEntry ? list[at(from)] : (cell >= 0 && cell < kCells ? CellItem[at(cell)] : 0);
        if (const int n = item != 0 ? dropOnPlaylist(list, item, from, *row) : -1; n >= 0) landed = n;
    } else if (fromEntry) {
        removePlaylistEntry(list, from);
    }
    // Spoken text: the landed row counted from 1; a cancel when a row refused the item or a scene
    // went off the panel; otherwise the removal of an entry.
    narrated_ = landed              ? std::to_string(*landed + 1) + sjisText("番目に置きました")
                : row || !fromEntry ? sjisText("取り消しました")
                                    : sjisText("再生リストから外しました");
    engine_.narrator.itemReached(narrated_);
    // Closing gaps after every drop keeps the playlist in the gap-free form that
    // parseRecordSlotsFile demands.
    closePlaylistGaps(list);
    DragSource = 0;
    DrawSlotPanel();
    engine_.pictures.nextScreen.copyFrom(slotPanel, 0, 0, kPanel.width, kPanel.height, kPanel.x, kPanel.y);
    // Showing the frame also wipes the drag label from the window.
    showNextScreen();
    return landed;
}

// Cancels the drag without touching any playlist.
void Recollection::putBack() {
    DragSource = 0;
    MenuHover = 0;
    narrated_ = sjisText("取り消しました");
    engine_.narrator.itemReached(narrated_);
    // The label goes from the window; the lists are as they were.
    showNextScreen();
}

// Keyboard dragging. With nothing held, Space picks up what is under p, grabbed by its middle.
// While something is held, Escape puts it back, and Space or Return drops it on the panel row
// under p itself, with no label offset. Returns where the pointer should go: a held scene's own
// cell, the row an entry landed on, or p. Returns std::nullopt when the key is not taken.
std::optional<Point> Recollection::dragKey(int key, Point p) {
    if (!menuOpen()) return std::nullopt;
    if (DragSource == 0) {
        if (key != keys::Space || !startDrag(p, true)) return std::nullopt;
        return p;
    }
    if (key != keys::Escape && key != keys::Space && key != keys::Return) return std::nullopt;
    const int source = DragSource;
    std::optional<int> landed;
    if (key == keys::Escape)
        putBack();
    else
        landed = dropHeld(inPanel(p) ? std::optional<int>((p.y - kPanel.y) / kEntryPitch) : std::nullopt);
    if (source < kHoverEntry) return centreOf(cellTarget(source - 1));
    if (landed) return centreOf(entryTarget(*landed));
    return p;
}

} // namespace veskar
