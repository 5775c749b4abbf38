/*
 * Lays script text out on a page grid and draws it. emitChar moves a cursor (textColumn, textRow)
 * through cells whose origin, pitch and line width come from the window or full-screen settings.
 * It wraps and indents rows, keeps each character's bytes in pageGrid and draws the cell into
 * nextScreen (or every frame of a running background animation) and into the host window,
 * presenting only that cell. drawPage redraws a whole grid after the window has been recomposed;
 * in window mode, row 0 of the grid holds the speaker's name for the name plate. newPage and
 * resetPage clear the grid and show an empty window or darkened screen.
 */
#include "text/text_layout.h"

#include <algorithm>
#include <cstring>

#include "core/sjis.h"
#include "script/registers.h"
#include "shell/engine.h"
#include "text/plain_text.h"

namespace veskar {

namespace {

// Ruby is drawn at 9 pixels, 3 pixels right of and 7 pixels above the cell of the next character.
constexpr int kRubyPixelSize = 9;
constexpr int kRubyOffsetX = 3;
constexpr int kRubyOffsetY = -7;

// Positions come from the game definition times the cursor; far outside the
// screen they only have to stay far outside, without overflowing.
constexpr long long kFarAway = 1 << 24;

// For example, 1LL << 30 becomes 16777216; anything inside ±kFarAway is kept as it is.
int clampPosition(long long v) { return static_cast<int>(std::clamp(v, -kFarAway, kFarAway)); }

// Codes compared with layoutCode's result; emitChar lets a character with one of these codes hang
// past the line end. Searched linearly by isNoLineStart.
constexpr std::array<std::uint16_t, 33> kNoLineStartCodes = {
    0x8140, 0x8141, 0x8142, 0x8148, 0x8149, 0x815B, 0x8160, 0x816A, 0x8176, 0x8178, 0x8193,
    0x81F4, 0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A7, 0x82C1, 0x82E1, 0x82E3, 0x82E5, 0x82EC,
    0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8362, 0x8383, 0x8385, 0x8387, 0x838E, 0x8396,
};

// The bytes of the character stored at `column` of a grid row (a lead byte
// in the last column stands alone); an empty cell holds a single 0.
std::string_view storedChar(const std::array<std::uint8_t, kPageColumns>& row, int column) {
    // substr clamps to the rest of the row, so a lead byte in the last column yields one byte. The
    // 0 case yields length 1, so drawPage's loop still advances.
    const std::string_view rest(reinterpret_cast<const char*>(row.data() + column),
                                static_cast<std::size_t>(kPageColumns - column));
    return rest.substr(0, rest[0] == 0 ? 1 : charLength(rest));
}

} // namespace

bool isNoLineStart(std::uint16_t code) {
    return std::find(kNoLineStartCodes.begin(), kNoLineStartCodes.end(), code) != kNoLineStartCodes.end();
}

TextLayout::TextLayout(Engine& engine) : engine_(engine) {}

bool TextLayout::fullScreenText() const { return engine_.vars.S(reg::kFullScreenText) != 0; }

// In window mode the text origin is the window offset plus the text offset inside it; full-screen
// mode uses the TX2 values as given.
PageGeometry TextLayout::geometry() const {
    const auto& d = engine_.definition;
    if (fullScreenText())
        return {d.TX2_OFS_X, d.TX2_OFS_Y, d.TX2_PITCH_X, d.TX2_PITCH_Y, d.MOJI_MAX2_X, d.MOJI_MAX2_Y};
    return {clampPosition(static_cast<long long>(d.TXW_OFS_X) + d.TX_OFS_X),
            clampPosition(static_cast<long long>(d.TXW_OFS_Y) + d.TX_OFS_Y),
            d.TX_PITCH_X,
            d.TX_PITCH_Y,
            d.MOJI_MAX_X,
            d.MOJI_MAX_Y};
}

// For example, origin x 40 and pitch 24 put column 3 at x 112; the products are taken in long long
// before clamping.
TextLayout::Position TextLayout::cellPosition(int column, int row) const {
    const PageGeometry g = geometry();
    return {clampPosition(g.originX + static_cast<long long>(column) * g.pitchX),
            clampPosition(g.originY + static_cast<long long>(row) * g.pitchY)};
}

void TextLayout::emitChar(std::string_view bytes, int width) {
    // Writing while the window is hidden first starts a new page, which also shows the window.
    if (!engine_.run.WindowShown) newPage();
    const bool windowMode = !fullScreenText();
    const long long lineWidth = geometry().lineWidth;
    // A negative width yields an empty character.
    const std::string_view ch = bytes.substr(0, static_cast<std::size_t>(std::max(width, 0)));
    const std::uint16_t code = layoutCode(ch);
    auto& wrappedRow = engine_.vars.S(reg::kWrappedRow);

    // Row 0 of the window holds the speaker's name.
    if (windowMode && st_.textColumn == 0 && st_.textRow == 0 && !engine_.interp.nameAsText) st_.textRow = 1;

    // With lineWidth 20, a character from the list at column 20 or 21 stays on the row; any
    // character at column 22 wraps.
    if (st_.textColumn >= lineWidth) {
        // Closing punctuation and small kana hang in the two columns past the
        // edge rather than start the next row.
        const bool hangs = isNoLineStart(code) && st_.textColumn < lineWidth + 2;
        if (!hangs) {
            st_.textColumn = 0;
            ++st_.textRow;
            // Each wrap closes the interpreter's current log entry and marks the new row as
            // wrapped in the register.
            engine_.interp.closeLogEntry();
            wrappedRow = 1;
        }
    }

    // In window mode, rows after row 0 start at column 2, except that an opening bracket stays in
    // column 0.
    if (windowMode && st_.textColumn == 0 && st_.textRow != 0 && !isOpeningBracket(code)) st_.textColumn = 2;

    // A wrapped row does not begin with the space that separated the words
    // on the row above; a script line may still open with one.
    if (windowMode && st_.textColumn == 2 && wrappedRow == 1 && code == kIdeographicSpace) return;

    storeChar(ch, st_.textColumn, st_.textRow);
    DrawCharAt(ch, st_.textColumn, st_.textRow);
    ++pageChars;
    // With wide spacing every character takes 3 columns; otherwise it takes its byte width, so a
    // two-byte character advances the column by 2.
    st_.textColumn += st_.wideSpacing != 0 ? 3 : width;
}

void TextLayout::storeChar(std::string_view bytes, int column, int row) {
    // A character that does not fit the grid is drawn but not kept; a
    // two-byte character is kept whole or not at all.
    if (row < 0 || row >= kPageRows || column < 0 || column >= kPageColumns) return;
    // A two-byte character in the last column would lose its second byte.
    if (bytes.size() > 1 && column + 1 >= kPageColumns) return;
    auto& cells = st_.pageGrid[static_cast<std::size_t>(row)];
    cells[static_cast<std::size_t>(column)] = bytes.empty() ? 0 : static_cast<std::uint8_t>(bytes[0]);
    // A single-byte character zeroes the next cell, so no trail byte of an earlier two-byte
    // character stays behind.
    if (column + 1 < kPageColumns)
        cells[static_cast<std::size_t>(column) + 1] =
            bytes.size() > 1 ? static_cast<std::uint8_t>(bytes[1]) : 0;
}

void TextLayout::composeCell(std::string_view bytes, Position at) {
    engine_.glyphs.PrepareGlyph(bytes);
    auto& bgAnim = engine_.bgAnim;
    if (bgAnim.bgAnimActive())
        // Each frame of a running background animation carries the text.
        bgAnim.drawIntoFrames([&](Picture& frame) { engine_.glyphs.DrawGlyph(frame, at.x, at.y); });
    else
        engine_.glyphs.DrawGlyph(engine_.pictures.nextScreen, at.x, at.y);
}

// The cell is then copied from whatever is on display (the current animation frame, or nextScreen)
// into the host window picture.
void TextLayout::drawCell(std::string_view bytes, int column, int row) {
    const Position at = cellPosition(column, row);
    composeCell(bytes, at);
    const auto& bgAnim = engine_.bgAnim;
    const Picture& shown = bgAnim.bgAnimActive() ? bgAnim.currentFrame() : engine_.pictures.nextScreen;
    engine_.host.windowPicture().copyFrom(shown, at.x, at.y, kGlyphCellWidth, kGlyphCellHeight, at.x, at.y);
}

void TextLayout::DrawCharAt(std::string_view bytes, int column, int row) {
    st_.pageEmpty = false;
    drawCell(bytes, column, row);
    // Only the character's cell changed.
    const Position at = cellPosition(column, row);
    // Presenting only the glyph cell keeps each character's update to its own rectangle.
    engine_.host.present({at.x, at.y, kGlyphCellWidth, kGlyphCellHeight});
}

// pageEmpty stays true from resetPage until the first DrawCharAt, so an empty page draws nothing,
// not even a name plate.
void TextLayout::RedrawWindowText() {
    if (st_.pageEmpty) return;
    drawPage(st_.pageGrid);
}

// While a background animation runs, each cell goes through drawCell and the display is presented
// once at the end. Otherwise the cells are only composed into nextScreen, and the name plate is
// composed without being shown.
void TextLayout::drawPage(const PageGrid& grid) {
    const PageGeometry g = geometry();
    const bool framesShown = engine_.bgAnim.bgAnimActive();
    int firstRow = 0;
    if (!fullScreenText()) {
        const auto& nameRow = grid[0];
        const auto* name = reinterpret_cast<const char*>(nameRow.data());
        // strnlen stops at the row's end when no 0 ends the name.
        const std::string_view speaker(name, ::strnlen(name, nameRow.size()));
        if (framesShown)
            engine_.window.DrawNamePlate(speaker);
        else
            engine_.window.composeNamePlate(speaker);
        firstRow = 1;
    }
    const int rows = std::clamp(g.rows, 0, kPageRows);
    // The two hang columns past the line width are included, capped at kPageColumns: lineWidth 20
    // scans 22 columns.
    const int columns = static_cast<int>(
        std::clamp(static_cast<long long>(g.lineWidth) + 2, 0LL, static_cast<long long>(kPageColumns)));
    for (int r = firstRow; r < rows; ++r) {
        const auto& cells = grid[static_cast<std::size_t>(r)];
        for (int c = 0; c < columns;) {
            const std::string_view ch = storedChar(cells, c);
            if (ch[0] != 0) {
                if (framesShown)
                    drawCell(ch, c, r);
                else
                    composeCell(ch, cellPosition(c, r));
            }
            // Advances 1 for an empty cell or a single-byte character and 2 for a two-byte one.
            c += static_cast<int>(ch.size());
        }
    }
    if (framesShown) engine_.host.present();
}

// The narrator is told first; then the grid, cursor and colour are reset before the mode-specific
// screen is shown.
void TextLayout::newPage() {
    engine_.narrator.pageStarted();
    resetPage();
    engine_.glyphs.resetTextColour();
    if (fullScreenText())
        newPageFullScreen();
    else
        newPageWindow();
}

void TextLayout::newPageFullScreen() {
    auto& pictures = engine_.pictures;
    auto& window = engine_.window;
    auto& run = engine_.run;
    if (run.WindowShown) {
        pictures.nextScreen = window.DarkenedScreen;
        engine_.quickBar.DrawQuickBar(0);
        window.DrawMessageWindow();
    } else {
        // The outgoing screen is kept in prevScreen, as OpenMessageWindow does before its fade.
        // The fade is skipped while skipping is active.
        pictures.prevScreen = pictures.nextScreen;
        pictures.nextScreen = window.DarkenedScreen;
        engine_.quickBar.DrawQuickBar(0);
        if (!run.SkipActive) engine_.screen.FadePreset(1);
        run.WindowShown = true;
    }
    engine_.screen.show(pictures.nextScreen);
}

void TextLayout::newPageWindow() {
    auto& run = engine_.run;
    if (run.WindowShown) {
        showEmptyWindow();
    } else {
        // Opened at once, without the fade of `win_open`.
        run.WindowShown = true;
        engine_.window.DrawMessageWindow();
        engine_.screen.show(engine_.pictures.nextScreen);
    }
    // Runs in both branches, so every new window page starts without a name plate.
    engine_.interp.clearNameplate();
}

void TextLayout::showEmptyWindow() {
    auto& pictures = engine_.pictures;
    auto& window = engine_.window;
    if (fullScreenText()) {
        pictures.nextScreen = window.DarkenedScreen;
        engine_.quickBar.DrawQuickBar(0);
        engine_.screen.show(pictures.nextScreen);
        return;
    }
    // Only the window's area changes: the clean window over the text. A
    // window that reaches under the quick-button bar would cover it, so the
    // bar is put back over it.
    const auto& d = engine_.definition;
    const Picture& clean = window.ComposedWindow;
    pictures.nextScreen.copyFrom(clean, 0, 0, clean.width(), clean.height(), d.TXW_OFS_X, d.TXW_OFS_Y);
    engine_.quickBar.DrawQuickBar(0);
    // Two areas are shown: the window rectangle, then the quick-button bar's rectangle.
    engine_.screen.showArea(pictures.nextScreen, {d.TXW_OFS_X, d.TXW_OFS_Y, clean.width(), clean.height()});
    engine_.screen.showArea(pictures.nextScreen, engine_.quickBar.area());
}

// Both grids, the cursor, the style, the character count and the wrap flag are cleared together.
void TextLayout::resetPage() {
    st_.textColumn = 0;
    st_.textRow = 0;
    for (auto& row : st_.pageGrid)
        row.fill(0);
    for (auto& row : st_.secondGrid)
        row.fill(0);
    st_.pageEmpty = true;
    st_.wideSpacing = 0;
    st_.textColorIndex = 0;
    pageChars = 0;
    engine_.vars.S(reg::kWrappedRow) = 0;
}

void TextLayout::moveCursorHome() {
    st_.textColumn = 0;
    st_.textRow = 0;
}

// Unlike resetPage, this leaves both grids and pageEmpty as they are.
void TextLayout::homeCursorAndStyle() {
    moveCursorHome();
    st_.wideSpacing = 0;
    st_.textColorIndex = 0;
}

void TextLayout::nextRow() {
    st_.textColumn = 0;
    ++st_.textRow;
}

void TextLayout::putNameInFirstRow(std::string_view name) {
    auto& row = st_.pageGrid[0];
    row.fill(0);
    // At most one cell less than the row, so the name is always followed by a 0 cell.
    const std::size_t n = std::min(name.size(), row.size() - 1);
    std::copy_n(name.begin(), n, row.begin());
}

// Follows emitChar's row-0 skip and indent to find the cell the next character will take; the
// cursor itself does not move.
void TextLayout::DrawRuby(std::string_view text) {
    if (!fullScreenText() && st_.textColumn == 0 && st_.textRow == 0 && !engine_.interp.nameAsText)
        st_.textRow = 1;
    const PageGeometry g = geometry();
    // Over the character put next: an empty row starts indented, and a full
    // row continues on the next one.
    int column = st_.textColumn;
    int row = st_.textRow;
    if (st_.textColumn == 0) {
        column = 2;
    } else if (st_.textColumn == g.lineWidth) {
        column = 2;
        row = st_.textRow + 1;
    }
    const Position cell = cellPosition(column, row);
    const int x = clampPosition(static_cast<long long>(cell.x) + kRubyOffsetX);
    const int y = clampPosition(static_cast<long long>(cell.y) + kRubyOffsetY);

    // Without fonts the position is computed but nothing is drawn.
    if (engine_.fonts == nullptr) return;
    PlainTextStyle style;
    style.faceName = engine_.settings.FontName;
    style.pixelSize = kRubyPixelSize;
    style.bold = false;
    style.colour = makeColour(255, 255, 255);
    // Drawn into nextScreen and into the host window picture, then the whole window is presented.
    drawPlainText(*engine_.fonts, style, text, engine_.pictures.nextScreen, x, y);
    drawPlainText(*engine_.fonts, style, text, engine_.host.windowPicture(), x, y);
    engine_.host.present();
}

} // namespace veskar
