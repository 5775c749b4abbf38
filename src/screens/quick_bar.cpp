/*
 * Draws the quick-button bar and runs its actions. saveBackgrounds keeps copies of the scene under
 * the column and the gauge, and of the composed window under the window's button. Each draw starts
 * from those copies and blends button rows from the sheets sys_qbtn and sys_qbtn2 over them. A
 * button's look comes from its state register: 0 plain, 1 pointed, any other value lit, and a set
 * 8 bit hides a column button. QuickBarHover and QuickBarKey record the chosen kind in
 * lastQuickKind, and runAction acts on it. DrawQuickBar's mode decides whether the pieces go only
 * into nextScreen, also onto the display, or only into the composed window.
 */
#include "screens/quick_bar.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/sjis.h"
#include "graphics/kernels.h"
#include "platform/clock.h"
#include "script/registers.h"
#include "shell/engine.h"

namespace veskar {

namespace {

// The column's top-left on the screen; it spans x 722 to 761 and y 421 to 570.
constexpr Point kColumnAt{722, 421};
constexpr int kButtonWidth = 40;
constexpr int kButtonHeight = 28;
// Tall enough for five 28-row buttons at y 0, 30, 60, 90 and 120 (120 + 28 = 148).
constexpr int kColumnHeight = 150;
// A column button's rows in its sheet: plain at its column position, pointed
// at 150 rows further down, lit 300 rows down.
constexpr int kPointedRows = 150;
constexpr int kLitRows = 300;
// The window's button, relative to the window's top-left corner.
constexpr Point kWindowButtonAt{629, 7};
// The gauge's top-left on the screen; its size is half the autobar sheet's width by its full
// height.
constexpr Point kGaugeAt{770, 420};
constexpr int kSegmentX = 4;
// Segment i is drawn at y 140 - 8i inside the gauge, so i = 0 is the bottom one.
constexpr int kSegmentBottom = 140;
constexpr int kSegmentPitch = 8;
// Auto levels run 1 to 16; a lower level is faster (Faster decrements it) and shows more segments.
constexpr int kMaxAutoLevel = 16;
constexpr int kSlowestKeyLevel = 10; // F6 and F8 leave higher levels alone
// How long shortPress shows a button lit.
constexpr std::uint32_t kPressMs = 50;
// A sheet row is the button's 40 pixels, then their mask.
constexpr int kButtonGroups = 3 * kButtonWidth / 8;

// One button of the column, with its kind and its row offset inside the column.
struct ColumnButton {
    int kind;
    int y; // within the column
};
// In the order they are drawn.
constexpr std::array<ColumnButton, 5> kColumn = {{
    {kQuickSkip, 90},
    {kQuickAuto, 120},
    {kQuickSave, 30},
    {kQuickLoad, 60},
    {kQuickLog, 0},
}};

// Entry n - 1 is the action of Fn: F5 skips, F6 is faster, F8 is slower, F9 quick-loads and F12
// quick-saves.
constexpr std::array<int, 12> kKindOfKey = {kQuickSettings, kQuickLoadList,   kQuickSaveList, kQuickLog,
                                            kQuickSkip,     kQuickFaster,     kQuickAuto,     kQuickSlower,
                                            kQuickLoad,     kQuickHideWindow, kQuickRecall,   kQuickSave};

// Kind 1 maps to reg::kQuickButtons itself and kind 12 to eleven past it.
int stateRegister(int kind) { return reg::kQuickButtons + kind - 1; }

// Half-open test; the long long edges keep a window offset plus a button position from
// overflowing.
bool inside(Point at, long long left, long long top, int width, int height) {
    return at.x >= left && at.x < left + width && at.y >= top && at.y < top + height;
}

// One button row of a sheet blended over `under` into `out`; rows the sheet
// does not have leave `out` as it is.
void blendSheetRow(const Picture& sheet, long long sheetRow, const std::uint8_t* under, std::uint8_t* out) {
    // A sheet narrower than the pixels plus their mask, or a row outside it, is skipped, so `out`
    // keeps the background copied into it.
    if (sheet.width() < 2 * kButtonWidth || sheetRow < 0 || sheetRow >= sheet.height()) return;
    const std::uint8_t* row = sheet.row(static_cast<int>(sheetRow));
    MaskBlendRow(under, row, row + 3 * kButtonWidth, kButtonGroups, out);
}

// What the column and the gauge stand on: the scene, or in the full-screen
// text mode the darkened screen under the text.
const Picture& barGround(Engine& engine) {
    return engine.layout.fullScreenText() ? engine.window.DarkenedScreen : engine.pictures.sceneBuffer;
}

} // namespace

std::string_view quickButtonName(int kind) {
    static constexpr std::array<std::string_view, 13> kNames = {
        "",           "スキップ",   "オート", "ウィンドウを消す", "クイックセーブ", "クイックロード",
        "バックログ", "シーン回想", "設定",   "オートを遅く",     "オートを速く",   "セーブ",
        "ロード"};
    // The index is the kind, so 0 and out-of-range kinds both give the empty name.
    return kind >= 0 && kind < static_cast<int>(kNames.size()) ? kNames[static_cast<std::size_t>(kind)] : "";
}

// Keys outside F1 to F12 map to kQuickNone.
int quickKindOfKey(int n) {
    return n >= 1 && n <= static_cast<int>(kKindOfKey.size()) ? kKindOfKey[static_cast<std::size_t>(n - 1)]
                                                              : kQuickNone;
}

// Takes its copies from the current ground; it has to run before intoWindow writes a button into
// ComposedWindow, or the window button's background would hold an earlier button.
void QuickBar::saveBackgrounds() {
    const Picture& scene = barGround(engine_);
    const Picture& autobar = engine_.pictures.sys_autobar;
    gaugeBackground_.resize(autobar.width() / 2, autobar.height());
    gaugeBackground_.copyFrom(scene, kGaugeAt.x, kGaugeAt.y, gaugeBackground_.width(),
                              gaugeBackground_.height(), 0, 0);
    columnBackground_.resize(kButtonWidth, kColumnHeight);
    columnBackground_.copyFrom(scene, kColumnAt.x, kColumnAt.y, kButtonWidth, kColumnHeight, 0, 0);
    windowButtonBackground_.resize(kButtonWidth, kButtonHeight);
    windowButtonBackground_.copyFrom(engine_.window.ComposedWindow, kWindowButtonAt.x, kWindowButtonAt.y,
                                     kButtonWidth, kButtonHeight, 0, 0);
}

// Starts at the gauge's top (y 420, a row above the column); the window's button is not included.
// With a gauge 30 wide, the right edge is max(762, 800) = 800.
Rect QuickBar::area() const {
    const int right = std::max(kColumnAt.x + kButtonWidth, kGaugeAt.x + gaugeBackground_.width());
    const int bottom = std::max(kColumnAt.y + kColumnHeight, kGaugeAt.y + gaugeBackground_.height());
    return {kColumnAt.x, kGaugeAt.y, right - kColumnAt.x, bottom - kGaugeAt.y};
}

void QuickBar::drawGauge() {
    auto& vars = engine_.vars;
    const auto& pictures = engine_.pictures;
    // A level of 0 means auto mode is off.
    const int level = vars.S(reg::kAutoLevel);
    if (level != 0) {
        gaugeWork_ = gaugeBackground_;
        DrawHalfMaskedH(gaugeWork_, 0, pictures.sys_autobar, 0);
        // 17 - level segments stacked upward; a level a script set out of
        // range draws none, or no more than reach past the gauge's top.
        const std::int64_t segments = std::clamp<std::int64_t>(kMaxAutoLevel + 1 - std::int64_t{level}, 0,
                                                               kSegmentBottom / kSegmentPitch + 2);
        const Picture& segment = pictures.sys_auto;
        for (int i = 0; i < segments; ++i)
            gaugeWork_.copyFrom(segment, 0, 0, segment.width(), segment.height(), kSegmentX,
                                kSegmentBottom - kSegmentPitch * i);
        // While a level is set, every draw marks the auto button lit again.
        vars.S(reg::kQuickAutoLit) = 2;
    } else {
        // With auto off, the gauge area is filled with the plain ground.
        gaugeWork_.resize(gaugeBackground_.width(), gaugeBackground_.height());
        gaugeWork_.copyFrom(barGround(engine_), kGaugeAt.x, kGaugeAt.y, gaugeWork_.width(),
                            gaugeWork_.height(), 0, 0);
        // Only the lit value 2 is cleared, so a pointed state of 1 stays.
        if (vars.S(reg::kQuickAutoLit) == 2) vars.S(reg::kQuickAutoLit) = 0;
    }
}

void QuickBar::drawColumnButtons() {
    columnWork_ = columnBackground_;
    // A background shorter than the column, such as one never saved, leaves the work copy as it is
    // and draws no buttons.
    if (columnBackground_.height() < kColumnHeight) return;
    const Picture& sheet = engine_.pictures.sys_qbtn;
    for (const ColumnButton& b : kColumn) {
        const int state = engine_.vars.S(stateRegister(b.kind));
        if ((state & 8) != 0) continue; // hidden by the script
        // For example, quick save lit (state 2) at y 30 takes sheet rows 330 to 357; pointed it
        // takes rows 180 to 207.
        const int first = b.y + (state == 0 ? 0 : state == 1 ? kPointedRows : kLitRows);
        for (int r = 0; r < kButtonHeight; ++r)
            blendSheetRow(sheet, first + r, columnBackground_.row(b.y + r), columnWork_.row(b.y + r));
    }
}

void QuickBar::drawWindowButton() {
    windowButtonWork_ = windowButtonBackground_;
    if (windowButtonBackground_.height() < kButtonHeight) return;
    // sys_qbtn2 stacks one 28-row image per state value, so state 2 starts at row 56; the 64-bit
    // product cannot overflow, and rows past the sheet are skipped.
    const std::int64_t first = std::int64_t{engine_.vars.S(reg::kQuickWindowLit)} * kButtonHeight;
    for (int r = 0; r < kButtonHeight; ++r)
        blendSheetRow(engine_.pictures.sys_qbtn2, first + r, windowButtonBackground_.row(r),
                      windowButtonWork_.row(r));
}

void QuickBar::DrawQuickBar(int mode) {
    auto& run = engine_.run;
    auto& vars = engine_.vars;
    auto& pictures = engine_.pictures;
    auto& window = engine_.window;
    // The text log covers the screen; it redraws the bar when it closes. A
    // running background animation has no bar.
    if (run.InEffect || run.BacklogOpen || engine_.bgAnim.bgAnimActive()) return;
    // The bar exists only in normal play and in the page recall.
    if (run.ScreenMode != screen_mode::kPlay && run.ScreenMode != screen_mode::kPageRecall) return;

    drawGauge();
    // A running skip keeps its button lit on every draw unless it already has a non-zero state.
    if (run.SkipActive && vars.S(reg::kQuickSkipLit) == 0) vars.S(reg::kQuickSkipLit) = 2;
    drawColumnButtons();
    drawWindowButton();

    // A game without the bar's sheets has no bar: the scene pieces it would
    // stand on are not put back over the window either. The full-screen text
    // mode hides the window, and with it the window's button.
    const bool column = !pictures.sys_qbtn.empty();
    const bool windowButton = !pictures.sys_qbtn2.empty() && !engine_.layout.fullScreenText();
    const auto& d = engine_.definition;
    // The window offset plus 629 is clamped to between minus one and two screen widths so the int
    // cast stays in range; for example, TXW_OFS_X 80 gives x 709.
    const int buttonX = static_cast<int>(std::clamp<long long>(
        static_cast<long long>(d.TXW_OFS_X) + kWindowButtonAt.x, -kScreenWidth, 2 * kScreenWidth));
    const int buttonY = static_cast<int>(std::clamp<long long>(
        static_cast<long long>(d.TXW_OFS_Y) + kWindowButtonAt.y, -kScreenHeight, 2 * kScreenHeight));
    // Every piece goes into nextScreen, so the next screen built includes the bar; `display` also
    // shows it at once.
    const auto put = [&](const Picture& work, int x, int y, bool display) {
        pictures.nextScreen.copyFrom(work, 0, 0, work.width(), work.height(), x, y);
        if (display) engine_.screen.showAt(work, x, y);
    };
    // The button is written into both copies of the composed window, so the button is kept in
    // both.
    const auto intoWindow = [&] {
        if (!windowButton) return;
        const Picture& w = windowButtonWork_;
        window.ComposedWindow.copyFrom(w, 0, 0, w.width(), w.height(), kWindowButtonAt.x, kWindowButtonAt.y);
        window.CleanComposedWindow.copyFrom(w, 0, 0, w.width(), w.height(), kWindowButtonAt.x,
                                            kWindowButtonAt.y);
    };

    switch (mode) {
    // Mode 0 does nothing while the window is hidden, unless the full-screen text mode is on.
    case 0:
        if (!run.WindowShown && vars.S(reg::kFullScreenText) == 0) break;
        if (windowButton) put(windowButtonWork_, buttonX, buttonY, false);
        if (column) put(columnWork_, kColumnAt.x, kColumnAt.y, false);
        put(gaugeWork_, kGaugeAt.x, kGaugeAt.y, false);
        break;
    case 1:
        // On the display only while the window is shown, but the window's button is still written
        // into the composed window.
        if (run.WindowShown) {
            if (column) put(columnWork_, kColumnAt.x, kColumnAt.y, true);
            put(gaugeWork_, kGaugeAt.x, kGaugeAt.y, true);
            if (windowButton) put(windowButtonWork_, buttonX, buttonY, true);
        }
        intoWindow();
        break;
    case 2:
        intoWindow();
        break;
    default:
        break;
    }
}

// Column buttons are tested first; the window's button is placed by the unclamped definition
// offset.
int QuickBar::kindAt(Point at) const {
    for (const ColumnButton& b : kColumn)
        if (inside(at, kColumnAt.x, kColumnAt.y + b.y, kButtonWidth, kButtonHeight)) return b.kind;
    const auto& d = engine_.definition;
    if (inside(at, static_cast<long long>(d.TXW_OFS_X) + kWindowButtonAt.x,
               static_cast<long long>(d.TXW_OFS_Y) + kWindowButtonAt.y, kButtonWidth, kButtonHeight))
        return kQuickHideWindow;
    return kQuickNone;
}

bool QuickBar::refused(int kind) const {
    const auto& run = engine_.run;
    const auto& pictures = engine_.pictures;
    if (kind == kQuickNone) return true;
    // Buttons the player cannot see take no clicks.
    const bool barShown = run.WindowShown || engine_.vars.S(reg::kFullScreenText) != 0;
    // The hide button needs the window shown and its sheet; any other kind needs the bar shown and
    // the column sheet.
    if (kind == kQuickHideWindow ? !run.WindowShown || pictures.sys_qbtn2.empty()
                                 : !barShown || pictures.sys_qbtn.empty())
        return true;
    // In the page recall only skip and recall are taken.
    if (run.ScreenMode == screen_mode::kPageRecall && kind != kQuickSkip && kind != kQuickRecall) return true;
    // Skip is refused on text not yet read when settings.Seen is non-zero.
    if (kind == kQuickSkip && !engine_.interp.alreadyRead && engine_.settings.Seen != 0) return true;
    // The log is refused while a choice is up, and quick load is refused without a quick save.
    if (kind == kQuickLog && run.ChoiceMode != 0) return true;
    if (kind == kQuickLoad && !engine_.saves.quickSaveExists()) return true;
    // A replayed scene is not a game that can be saved, and loading would leave the replay.
    const bool saving =
        kind == kQuickSave || kind == kQuickLoad || kind == kQuickSaveList || kind == kQuickLoadList;
    return saving && (run.ScreenMode != screen_mode::kPlay || engine_.bgAnim.bgAnimActive() ||
                      run.ReplayOrigin != replay_origin::kPlay);
}

void QuickBar::QuickBarHover(Point at) {
    auto& run = engine_.run;
    if (run.ScreenMode != screen_mode::kPlay && run.ScreenMode != screen_mode::kPageRecall) return;
    // All twelve state registers are cleared on each move; the lit states come back from drawGauge
    // and the skip check when the bar is next drawn.
    for (int kind = kQuickSkip; kind <= kQuickLoadList; ++kind)
        engine_.vars.S(stateRegister(kind)) = 0;
    int kind = kindAt(at);
    if (refused(kind)) kind = kQuickNone;
    // A redraw and an announcement happen only when the kind under the pointer changes.
    if (kind != lastQuickKind) {
        if (kind != kQuickNone) engine_.vars.S(stateRegister(kind)) = 1;
        DrawQuickBar(1);
        if (kind != kQuickNone) engine_.narrator.itemReached(sjisText(quickButtonName(kind)));
    }
    lastQuickKind = kind;
}

bool QuickBar::QuickBarClick(Point at) {
    // Hovering first makes the click act on the button under the click itself.
    QuickBarHover(at);
    return runAction();
}

bool QuickBar::QuickBarKey(int n) {
    auto& vars = engine_.vars;
    // Keys act only in normal play and do not go through refused().
    if (engine_.run.ScreenMode != screen_mode::kPlay) return false;
    int kind = quickKindOfKey(n);
    const bool saving = kind == kQuickSave || kind == kQuickSaveList;
    const bool loading = kind == kQuickLoad || kind == kQuickLoadList;
    const bool speed = kind == kQuickSlower || kind == kQuickFaster;
    const int restriction = vars.S(reg::kSaveLoadRestriction);
    const int level = vars.S(reg::kAutoLevel);
    // For example, restriction 1 blocks F12 and F3 but lets F9 and F2 load, while 2 blocks both;
    // the speed keys need auto on at level 10 or below.
    if ((saving && (restriction > 0 || vars.S(reg::kSavingAllowed) == 0)) || (loading && restriction > 1) ||
        (speed && (level == 0 || level > kSlowestKeyLevel)) ||
        (kind == kQuickLoad && !engine_.saves.quickSaveExists()))
        kind = kQuickNone;
    lastQuickKind = kind;
    return runAction();
}

// Only the save, load and log buttons are released here, with a redraw only if one of them was
// lit.
void QuickBar::QuickBarRelease() {
    auto& vars = engine_.vars;
    bool pressed = false;
    for (int r : {reg::kQuickSaveLit, reg::kQuickLoadLit, reg::kQuickLogLit}) {
        pressed = pressed || vars.S(r) == 2;
        vars.S(r) = 0;
    }
    if (pressed) DrawQuickBar(1);
}

// Clears the state without redrawing, so the caller's next DrawQuickBar shows the button plain
// again.
void QuickBar::shortPress(int stateRegister) {
    auto& run = engine_.run;
    engine_.vars.S(stateRegister) = 2;
    DrawQuickBar(1);
    // Busy is raised only for the 50 ms wait and lowered again after it.
    ++run.Busy;
    engine_.frameTimer.WaitUntilTick(engine_.clock.tickCount() + kPressMs);
    --run.Busy;
    engine_.vars.S(stateRegister) = 0;
}

bool QuickBar::runAction() {
    auto& run = engine_.run;
    auto& vars = engine_.vars;
    if (run.ScreenMode == screen_mode::kPageRecall) {
        // In the page recall the recall kind steps forward and any other kind steps back.
        engine_.pageRecall.PageRecallStep(lastQuickKind == kQuickRecall ? +1 : -1);
        DrawQuickBar(1);
        return true;
    }
    // References into the registers, so each change below is stored directly.
    int& level = vars.S(reg::kAutoLevel);
    int& lastLevel = vars.S(reg::kLastAutoLevel);
    switch (lastQuickKind) {
    case kQuickSkip:
        if (run.SkipActive) {
            engine_.input.StopSkip();
        } else {
            vars.S(reg::kQuickSkipLit) = 2;
            run.SkipActive = true;
        }
        DrawQuickBar(1);
        lastQuickKind = kQuickNone;
        return true;
    case kQuickAuto:
        if (level == 0) {
            vars.S(reg::kQuickAutoLit) = 2;
            // Turning auto on restores the last level, or 4 if the saved one is outside 1 to 16.
            if (lastLevel < 1 || lastLevel > kMaxAutoLevel) lastLevel = 4;
            level = lastLevel;
        } else {
            vars.S(reg::kQuickAutoLit) = 0;
            lastLevel = level;
            level = 0;
        }
        DrawQuickBar(1);
        lastQuickKind = kQuickNone;
        return true;
    case kQuickHideWindow:
        // Hiding the window also turns auto mode off.
        level = 0;
        vars.S(reg::kQuickAutoLit) = 0;
        shortPress(reg::kQuickWindowLit);
        engine_.window.HideMessageWindow();
        lastQuickKind = kQuickNone;
        return true;
    case kQuickSave:
        shortPress(reg::kQuickSaveLit);
        quickSave();
        DrawQuickBar(1);
        lastQuickKind = kQuickNone;
        return true;
    case kQuickLoad:
        shortPress(reg::kQuickLoadLit);
        // askConfirm returns at once; the load happens later, when the question is answered.
        askQuickLoad();
        lastQuickKind = kQuickNone;
        DrawQuickBar(1);
        return true;
    case kQuickLog:
        // Auto is turned off, and the button shows lit while the log is open; it is cleared only
        // after OpenTextLog returns.
        level = 0;
        vars.S(reg::kQuickAutoLit) = 0;
        vars.S(reg::kQuickLogLit) = 2;
        DrawQuickBar(1);
        engine_.textLog.OpenTextLog();
        vars.S(reg::kQuickLogLit) = 0;
        lastQuickKind = kQuickNone;
        return true;
    case kQuickRecall:
        vars.S(reg::kQuickRecallLit) = 2;
        DrawQuickBar(1);
        vars.S(reg::kQuickRecallLit) = 0;
        engine_.pageRecall.OpenPageRecall();
        lastQuickKind = kQuickNone;
        return true;
    case kQuickSettings:
        // lastQuickKind is not cleared here.
        openSettings();
        return true;
    case kQuickSlower:
        // Slower only acts while auto is on and stops at 16; Faster stops at 1 and redraws even
        // when auto is off.
        if (level != 0) {
            if (level < kMaxAutoLevel) ++level;
            DrawQuickBar(1);
        }
        return true;
    case kQuickFaster:
        if (level > 1) --level;
        DrawQuickBar(1);
        return true;
    case kQuickSaveList:
    case kQuickLoadList: {
        const bool save = lastQuickKind == kQuickSaveList;
        const int lit = save ? reg::kQuickSaveListLit : reg::kQuickLoadListLit;
        vars.S(lit) = 2;
        DrawQuickBar(1);
        vars.S(lit) = 0;
        // The lit state has already been drawn and cleared; during an effect the list is not
        // opened and the action counts as not handled.
        if (run.InEffect) return false;
        engine_.sound.PlaySoundByName(save ? "SSE05" : "SSE06");
        openSaveLoadList(save ? 1 : 0);
        return true;
    }
    default:
        return false;
    }
}

void QuickBar::quickSave() { engine_.saves.quickSave(); }
// "クイックロードしますか？"
void QuickBar::askQuickLoad() { engine_.screens.askConfirm(1); }
void QuickBar::openSaveLoadList(int mode) { engine_.saves.openSaveLoadList(mode); }

// The settings dialog, then the settings applied.
void QuickBar::openSettings() { engine_.config.ShowConfigDialog(); }

} // namespace veskar
