/*
 * Shows the backlog as a page of plain-text rows over a darkened copy of the scene, scrolled by a
 * scroll bar, the wheel and the Up and Down keys. OpenTextLog keeps the screen being composed,
 * builds LogBackground once and loads the bar pictures. DrawTextLog then rebuilds nextScreen from
 * LogBackground on every redraw and fills rowVoices_ for the clicks and hovering that follow.
 * Every scroll goes through scrollTo, which clamps LogScroll and redraws, while lit arrows and the
 * hover strip are shown straight on the display until the next full redraw. The input handlers do
 * nothing unless run.BacklogOpen is set, and CloseTextLog puts the kept screen back and drops the
 * pictures.
 */
#include "text/text_log_view.h"

#include <algorithm>

#include "core/sjis.h"
#include "graphics/kernels.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "script/registers.h"
#include "shell/engine.h"
#include "text/plain_text.h"

namespace veskar {

namespace {

constexpr int kDarkening = 40; // of 256
constexpr int kTextX = 80;
constexpr int kTopY = 10;
constexpr int kRowPitch = 19;
constexpr int kTextPixelSize = 18;
// Where the pointer counts as being on a row: clicks and hovering.
constexpr int kClickColumnEnd = 359;
// Equal to kTextX + kHoverStripWidth − 1 (80 + 256 − 1), so the pointer counts as hovering only
// over the strip that lights up.
constexpr int kHoverColumnEnd = 335;
// The rows end at kTopY + kRows × kRowPitch − 1, that is 10 + 29 × 19 − 1 = 560, so (560 − 10) /
// 19 = 28 is still the last row.
constexpr int kRowsEndY = 560;
constexpr int kHoverStripWidth = 256;

// The scroll bar: its sheet is 32-pixel columns of the track's image, the
// arrows lit, the arrows pressed, and the track's mask.
constexpr int kBarX = 680;
constexpr int kBarColumnWidth = 32;
// The sheet must be at least this wide for the mask column at 96 to exist; OpenTextLog blends the
// track in only then.
constexpr int kBarSheetWidth = 4 * kBarColumnWidth;
constexpr int kLitColumn = 32;
constexpr int kPressedColumn = 64;
constexpr int kMaskColumn = 96;
constexpr int kBarHitLeft = 681, kBarHitRight = 711;
// The up arrow covers y 10 to 27 (18 rows), the track 28 to 563 and the down arrow 564 to 583 (20
// rows), so the three hit tests below never overlap.
constexpr int kUpArrowTop = 10, kUpArrowBottom = 27, kUpArrowRows = 18, kUpArrowSheetY = 0;
constexpr int kDownArrowTop = 564, kDownArrowBottom = 583, kDownArrowRows = 20, kDownArrowSheetY = 554;
constexpr int kTrackTop = 28, kTrackBottom = 563;
// trackScroll clamps y − grip to 0..514 and scales it inversely. With 200 log lines maxScroll is
// 171: a click at y 30 gives 171, at y 544 gives 0 and at y 287 gives 171 × 257 / 514 = 85.
constexpr int kTrackRange = 514;
constexpr int kClickGrip = 30; // a click at this y scrolls furthest back
constexpr int kDragGrip = 40;  // so does a drag, measured from the thumb's middle
// DrawTextLog puts the thumb at kThumbBottom − LogScroll × 498 / (lines − 29): at LogScroll 0 it
// sits at y 528, at the furthest scroll at y 30.
constexpr int kThumbX = 684, kThumbBottom = 528, kThumbRange = 498;
constexpr int kArrowStep = 2;
constexpr int kWheelStep = 4;
constexpr std::uint32_t kPressedMs = 50;

// Both ends are inclusive.
bool within(int v, int low, int high) { return v >= low && v <= high; }

// Where the keys put the pointer on a row: inside the column that lights up.
constexpr int kKeyPointerX = (kTextX + kHoverColumnEnd) / 2;

} // namespace

// The lines beyond one page of 29, or 0 when the log fits, so a log of 200 lines scrolls back at
// most 171.
int TextLogView::maxScroll() const { return std::max(0, engine_.backlog.LogLineCount - kRows); }

// Every scroll path comes through here, so LogScroll never leaves 0..maxScroll and the view is
// redrawn after each change.
void TextLogView::scrollTo(int value) {
    LogScroll = std::clamp(value, 0, maxScroll());
    DrawTextLog();
}

// The scale is inverted: the top of the track means the oldest lines, so the value falls as y
// grows.
int TextLogView::trackScroll(int y, int grip) const {
    const int v = std::clamp(y - grip, 0, kTrackRange);
    return maxScroll() * (kTrackRange - v) / kTrackRange;
}

bool TextLogView::OpenTextLog() {
    auto& run = engine_.run;
    auto& pictures = engine_.pictures;
    if (engine_.vars.S(reg::kSavingAllowed) == 0 || run.BacklogOpen) return false;
    if (run.ScreenMode != screen_mode::kPlay) return false;
    engine_.sound.PlaySoundByName("SSE09");
    // The screen being composed is kept before DrawTextLog overwrites nextScreen, so CloseTextLog
    // can put it back unchanged.
    savedScreen_ = pictures.nextScreen;
    LogBackground.resize(kScreenWidth, kScreenHeight);
    ScaleScreen(pictures.sceneBuffer, LogBackground, kDarkening);

    // Missing pictures stay empty; the view works without them.
    sys_bl_bar = Picture();
    sys_bl_cur = Picture();
    sys_blVR = Picture();
    sys_blVR2 = Picture();
    pictures.LoadPicture("sys_bl_bar", sys_bl_bar);
    pictures.LoadPicture("sys_bl_cur", sys_bl_cur);
    pictures.LoadPicture("sys_blVR", sys_blVR);
    pictures.LoadPicture("sys_blVR2", sys_blVR2);
    // The track is blended into LogBackground once here, so every redraw copies it along. The rows
    // are bounded by both pictures' heights, and the offset counts three bytes a pixel.
    if (sys_bl_bar.width() >= kBarSheetWidth) {
        for (int r = 0; r < sys_bl_bar.height() && kTopY + r < LogBackground.height(); ++r) {
            std::uint8_t* row = LogBackground.row(kTopY + r) + 3 * kBarX;
            MaskBlendRow(row, sys_bl_bar.row(r), sys_bl_bar.row(r) + 3 * kMaskColumn, 3 * kBarColumnWidth / 8,
                         row);
        }
    }

    // Each opening starts at the newest lines with nothing lit, hovered or read. With
    // narratedLine_ at −1 the first row reached is read even if it was the last one read before.
    LogScroll = 0;
    hoverRow_ = -1;
    arrowState_ = 0;
    narratedLine_ = -1;
    DrawTextLog();
    engine_.narrator.announce(sjisText("バックログ"));
    // The flag is set before UpdateCommandAvailability, so that call sees the log open.
    run.BacklogOpen = true;
    engine_.input.UpdateCommandAvailability();
    dragState_ = 0;
    return true;
}

void TextLogView::DrawTextLog() {
    const Backlog& log = engine_.backlog;
    Picture& back = engine_.pictures.nextScreen;
    // Starting from LogBackground each time wipes any hover strip, and once shown it also covers
    // the arrow parts put straight on the display.
    back = LogBackground;
    const int first = std::max(0, log.LogLineCount - LogScroll - kRows);
    PlainTextStyle style;
    style.faceName = engine_.settings.FontName;
    style.pixelSize = kTextPixelSize;
    style.colour = makeColour(255, 255, 255);
    for (int i = 0; i < kRows; ++i) {
        // Every row is cleared, empty ones included, so a click can only play a voice that this
        // redraw drew.
        rowVoices_[static_cast<std::size_t>(i)].clear();
        if (first + i >= log.LogLineCount) continue;
        const std::string_view line = log.lineText(first + i);
        const int y = kTopY + kRowPitch * i;
        // A line starting with '@' is a voice entry, and the rest of the line is the sound name
        // played on a click.
        if (line.empty() || line[0] != '@') {
            if (engine_.fonts != nullptr) drawPlainText(*engine_.fonts, style, line, back, kTextX, y);
        } else if (i > 0) {
            // A voice on the top row has lost the text it belongs to above.
            rowVoices_[static_cast<std::size_t>(i)] = std::string(line.substr(1));
            DrawHalfMaskedV(back, kTextX, sys_blVR, y);
        }
    }
    // The thumb is drawn only with more lines than rows, which also keeps the division below from
    // meeting lines − 29 = 0.
    if (log.LogLineCount > kRows) {
        const int p = LogScroll * kThumbRange / (log.LogLineCount - kRows);
        DrawHalfMaskedH(back, kThumbX, sys_bl_cur, kThumbBottom - p);
    }
    engine_.screen.show(back);
}

void TextLogView::CloseTextLog() {
    auto& run = engine_.run;
    if (!run.BacklogOpen) return;
    // The kept screen goes back into nextScreen and onto the display before the log is marked
    // closed.
    engine_.pictures.nextScreen = savedScreen_;
    engine_.screen.show(engine_.pictures.nextScreen);
    savedScreen_ = Picture();
    LogBackground = Picture();
    // The pictures are dropped on each close, and OpenTextLog loads them anew.
    sys_bl_bar = Picture();
    sys_bl_cur = Picture();
    sys_blVR = Picture();
    sys_blVR2 = Picture();
    run.BacklogOpen = false;
    dragState_ = 0;
    engine_.input.UpdateCommandAvailability();
    engine_.vars.S(reg::kQuickLogLit) = 0;
    engine_.quickBar.DrawQuickBar(1);
}

// The part goes to the display only, not into nextScreen, so the next DrawTextLog removes it.
void TextLogView::showBarPart(int sheetX, int sheetY, int height, int y) {
    Picture part(kBarColumnWidth, height);
    part.copyFrom(sys_bl_bar, sheetX, sheetY, kBarColumnWidth, height, 0, 0);
    engine_.screen.showAt(part, kBarX, y);
}

void TextLogView::holdPressed() {
    auto& run = engine_.run;
    // Busy is raised for the wait and lowered after it, leaving it as it was.
    ++run.Busy;
    engine_.frameTimer.WaitUntilTick(engine_.clock.tickCount() + kPressedMs);
    --run.Busy;
}

void TextLogView::TextLogMouseDown(MouseButton button, Point at) {
    if (!engine_.run.BacklogOpen) return;
    if (button == MouseButton::Right) {
        CloseTextLog();
        return;
    }
    if (button != MouseButton::Left) return;
    const bool onBar = within(at.x, kBarHitLeft, kBarHitRight);
    if (onBar && within(at.y, kUpArrowTop, kUpArrowBottom)) {
        // The up arrow raises LogScroll (older lines) and the down arrow lowers it. The pressed
        // image shows for 50 ms before scrollTo's full redraw replaces it.
        showBarPart(kPressedColumn, kUpArrowSheetY, kUpArrowRows, kUpArrowTop);
        holdPressed();
        scrollTo(LogScroll + kArrowStep);
        dragState_ = 1;
    } else if (onBar && within(at.y, kDownArrowTop, kDownArrowBottom)) {
        showBarPart(kPressedColumn, kDownArrowSheetY, kDownArrowRows, kDownArrowTop);
        holdPressed();
        scrollTo(LogScroll - kArrowStep);
        dragState_ = 2;
    } else if (onBar && within(at.y, kTrackTop, kTrackBottom)) {
        dragState_ = 3;
        // The value is kept so that a drag that follows redraws only when the value changes.
        lastDragScroll_ = trackScroll(at.y, kClickGrip);
        scrollTo(lastDragScroll_);
    } else if (within(at.x, kTextX, kClickColumnEnd) && within(at.y, kTopY, kRowsEndY)) {
        // The row is (y − 10) / 19, at most 28 at y 560. The click area reaches x 359, wider than
        // the hover strip, and only a row that showed a voice on the last redraw plays one.
        const std::string& voice = rowVoices_[static_cast<std::size_t>((at.y - kTopY) / kRowPitch)];
        if (!voice.empty()) engine_.sound.PlaySoundByName(voice);
    }
}

void TextLogView::TextLogMouseMove(Point at) {
    if (!engine_.run.BacklogOpen) return;
    // While the thumb is dragged, no arrow lighting or hovering is handled.
    if (dragState_ == 3) {
        const int value = trackScroll(at.y, kDragGrip);
        if (value != lastDragScroll_) {
            lastDragScroll_ = value;
            scrollTo(value);
        }
        return;
    }
    const bool onBar = within(at.x, kBarHitLeft, kBarHitRight);
    if (onBar && within(at.y, kUpArrowTop, kUpArrowBottom)) {
        // The lit part is shown only on entering the arrow, not on every move over it.
        if (arrowState_ != 1) showBarPart(kLitColumn, kUpArrowSheetY, kUpArrowRows, kUpArrowTop);
        arrowState_ = 1;
    } else if (onBar && within(at.y, kDownArrowTop, kDownArrowBottom)) {
        if (arrowState_ != 2) showBarPart(kLitColumn, kDownArrowSheetY, kDownArrowRows, kDownArrowTop);
        arrowState_ = 2;
    } else if (arrowState_ != 0) {
        // Leaving an arrow redraws the whole view to take its light away.
        DrawTextLog();
        arrowState_ = 0;
    }

    if (const int row = rowAt(at); row >= 0) {
        // This is called on every move over a row; narrateRow itself keeps the same line from
        // being read twice in a row.
        narrateRow(row);
        if (row == hoverRow_) return;
        // The redraw clears the old row's strip before the new row's strip is drawn.
        DrawTextLog();
        if (!rowVoices_[static_cast<std::size_t>(row)].empty()) {
            Picture& back = engine_.pictures.nextScreen;
            const int y = kTopY + kRowPitch * row;
            DrawHalfMaskedV(back, kTextX, sys_blVR2, y);
            // Only the strip is shown again, since DrawTextLog has already shown the rest.
            engine_.screen.showArea(back, {kTextX, y, kHoverStripWidth, kRowPitch});
        }
        hoverRow_ = row;
    } else if (hoverRow_ >= 0) {
        DrawTextLog();
        hoverRow_ = -1;
    }
}

void TextLogView::TextLogMouseUp(Point) { dragState_ = 0; }

int TextLogView::rowAt(Point at) {
    if (!within(at.x, kTextX, kHoverColumnEnd) || !within(at.y, kTopY, kRowsEndY)) return -1;
    return std::min((at.y - kTopY) / kRowPitch, kRows - 1);
}

// This returns 9 with 10 lines, −1 with none, and 28 with 29 or more.
int TextLogView::lastShownRow() const {
    const int count = engine_.backlog.LogLineCount;
    const int first = std::max(0, count - LogScroll - kRows);
    return std::min(kRows, count - first) - 1;
}

void TextLogView::narrateRow(int row) {
    const Backlog& log = engine_.backlog;
    // The line is the same first line DrawTextLog uses, plus the row.
    const int line = std::max(0, log.LogLineCount - LogScroll - kRows) + row;
    // Rows below the last line and the line last read are passed over. The check is by log line,
    // so a scroll under a still pointer reads the new line.
    if (row > lastShownRow() || line == narratedLine_) return;
    narratedLine_ = line;
    const std::string_view text = log.lineText(line);
    // A voice row shows only its speaker icon; a click on it, or Return, plays
    // the voice. A blank row between pages has nothing to say.
    if (!text.empty() && text[0] == '@')
        engine_.narrator.itemReached(sjisText("ボイス"));
    else if (!text.empty())
        engine_.narrator.itemReached(std::string(text));
}

std::optional<Point> TextLogView::keyTarget(int key, Point pointer) {
    if (!engine_.run.BacklogOpen || (key != keys::Up && key != keys::Down)) return std::nullopt;
    const Backlog& log = engine_.backlog;
    const int count = log.LogLineCount;
    // An empty log has no line to go to.
    if (count == 0) return std::nullopt;
    const auto firstShown = [&] { return std::max(0, count - LogScroll - kRows); };
    // From the line under the pointer to the next one that has something to
    // read (the blank lines between pages are passed over); from outside the
    // rows, the newest line.
    const int row = rowAt(pointer);
    int line = count - 1;
    // If no line further in that direction has text, line stays the one under the pointer.
    if (row >= 0 && row <= lastShownRow()) {
        const int step = key == keys::Up ? -1 : 1;
        line = firstShown() + row;
        for (int next = line + step; next >= 0 && next < count; next += step)
            if (!log.lineText(next).empty()) {
                line = next;
                break;
            }
    } else {
        while (line > 0 && log.lineText(line).empty())
            --line;
    }
    // The view scrolls just far enough to show it.
    if (line < firstShown())
        scrollTo(count - kRows - line);
    else if (line >= firstShown() + kRows)
        scrollTo(count - line - 1);
    // A scrolled view shows other lines under the same row: it lights up and is read anew.
    hoverRow_ = -1;
    const int at = line - firstShown();
    narrateRow(at);
    // The middle of the row at x 207 lies inside the hover strip, so rowAt finds the same row on
    // the next key.
    return Point{kKeyPointerX, kTopY + kRowPitch * at + kRowPitch / 2};
}

void TextLogView::TextLogWheel(int delta) {
    if (!engine_.run.BacklogOpen || delta == 0) return;
    // Every delta, whatever its size, moves four lines, and scrollTo clamps at both ends.
    scrollTo(delta > 0 ? LogScroll + kWheelStep : LogScroll - kWheelStep);
}

} // namespace veskar
