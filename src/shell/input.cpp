// Mouse input and the tool strip: each event goes to the first activity that
// owns it, in a fixed order of rules.

#include "shell/input.h"

#include "script/choices.h"
#include "script/registers.h"
#include "shell/engine.h"
#include "shell/engine_activities.h"

namespace veskar {

namespace {
// What the click hook S056 holds.
constexpr int kHookReturnToTitle = 56;
// Hook value 57: a click of any button clears the hook and jumps to the pending target before any
// screen sees the click.
constexpr int kHookPendingTarget = 57;
// Hook value 66: every mouse-down that gets past the movie and the other two hooks is dropped, and
// the hook stays set.
constexpr int kHookIgnoreClicks = 66;
// A handled left click holds off the voice cut and choices for this many passes.
constexpr int kClickGuardPasses = 5;
} // namespace

// own_ is declared before activities_, so it is built first and activities_ can take its pointer.
Input::Input(Engine& engine)
    : engine_(engine), own_(std::make_unique<EngineActivities>(engine)), activities_(own_.get()) {
    // A script that sets S000 or S028 decides again what may be saved and loaded.
    engine_.vars.menuRegistersChanged = [this] { offerSaveAndLoad(false); };
}

// Defined here rather than in the header, which only declares Activities, so that unique_ptr can
// delete the complete type.
Input::~Input() = default;

// Null puts the engine's own activities back, so activities_ never holds null.
void Input::setActivities(Activities* activities) { activities_ = activities ? activities : own_.get(); }

bool Input::choiceOnScreen() const { return engine_.run.ChoiceMode != 0; }

// The rules run top to bottom and the first that matches takes the click: movie, click hook,
// simple settings screen, effect, yes/no band, panic screen, busy, text log, then the screen mode.
// A movie ends on any button, whatever the hook holds.
void Input::mouseDown(MouseButton button, Point p) {
    auto& run = engine_.run;
    auto& S = engine_.vars;
    // The movie panel lies over the game screen while a movie plays.
    if (engine_.movie.active()) {
        engine_.movie.EndMovie();
        return;
    }
    const int hook = S.S(reg::kClickHook);
    // With hook 56 a right click does not return to the title; it goes on to the rules below with
    // the hook still set.
    if (hook == kHookReturnToTitle && button != MouseButton::Right) {
        run.WaitPasses = 0;
        engine_.sound.StopVoice();
        run.EffectInterrupt = 1;
        S.S(reg::kClickHook) = 0;
        activities_->returnToTitle();
        return;
    }
    if (hook == kHookPendingTarget) {
        S.S(reg::kClickHook) = 0;
        activities_->jumpToPendingTarget();
        return;
    }
    if (hook == kHookIgnoreClicks) return;
    if (activities_->simpleScreenShown()) {
        activities_->SimpleScreenMouseDown(button, p);
        return;
    }
    // A click during an effect only asks the effect to stop; the voice stops too unless CV_THROUGH
    // is set.
    if (run.InEffect) {
        if (engine_.settings.CV_THROUGH == 0) engine_.sound.StopVoice();
        run.EffectInterrupt = 1;
        return;
    }
    if (run.ConfirmKind != 0) {
        activities_->confirmMouseDown(button, p);
        return;
    }
    if (engine_.window.PanicShown) {
        engine_.window.EndPanicScreen();
        return;
    }
    // A left click drops the menu flag even when the engine is busy and the click goes no further.
    if (button == MouseButton::Left) MenuShown = false;
    if (run.Busy) return;
    if (button == MouseButton::Left) engine_.sound.stopVoiceForClick();
    if (run.BacklogOpen) {
        if (button == MouseButton::Right)
            activities_->CloseTextLog();
        else
            activities_->TextLogMouseDown(button, p);
        return;
    }
    switch (run.ScreenMode) {
    case screen_mode::kPlay:
        playMouseDown(button, p);
        return;
    case screen_mode::kWindowHidden:
        engine_.window.ShowHiddenWindow();
        return;
    case screen_mode::kMap:
        activities_->mapMouseDown(button, p);
        return;
    case screen_mode::kStaffRoll:
        activities_->staffRollMouseDown(button, p);
        return;
    case screen_mode::kGallery:
        activities_->galleryMouseDown(button, p);
        return;
    case screen_mode::kRecollection:
        activities_->recollectionMouseDown(button, p);
        return;
    case screen_mode::kPageRecall:
        if (button == MouseButton::Right)
            activities_->ClosePageRecall();
        else if (button == MouseButton::Left)
            activities_->QuickBarClick(p);
        return;
    default:
        return; // the roll and scrolling take no clicks
    }
}

// The auto-speed bar at the screen's right edge: its plus and minus buttons
// and the gauge between them.
bool Input::autoSpeedBarClick(Point p) {
    auto& S = engine_.vars;
    // The bar spans x 770 to 801. Plus (y 565 to 579) raises the level by one up to 16, minus (y
    // 420 to 435) lowers it to no less than 1, and the gauge maps y to a level in steps of 8: y
    // 500 gives (500 - 437) / 8 + 1 = 8, y 564 gives 16. The 64-bit sums keep a level near the int
    // limits from overflowing.
    if (p.x < 770 || p.x > 801) return false;
    int& level = S.S(reg::kAutoLevel);
    // A script may have left any level at all in S026.
    if (p.y >= 565 && p.y <= 579)
        level = static_cast<int>(std::min<std::int64_t>(std::int64_t{level} + 1, 16));
    else if (p.y >= 420 && p.y <= 435)
        level = static_cast<int>(std::max<std::int64_t>(std::int64_t{level} - 1, 1));
    else if (p.y >= 437 && p.y <= 564)
        level = (p.y - 437) / 8 + 1;
    else
        return false;
    // The Shift key brings auto back at this remembered level.
    S.S(reg::kLastAutoLevel) = level;
    activities_->DrawQuickBar(1);
    return true;
}

void Input::playMouseDown(MouseButton button, Point p) {
    auto& run = engine_.run;
    auto& S = engine_.vars;
    // Auto counts as running only with the window shown, skip off and a nonzero level.
    const bool autoRunning = run.WindowShown && !run.SkipActive && S.S(reg::kAutoLevel) != 0;
    // The speed bar is tried first, so it works even while a choice is on screen.
    if (autoRunning && autoSpeedBarClick(p)) return;
    if (autoRunning && !choiceOnScreen()) {
        if (button == MouseButton::Left) {
            if (activities_->QuickBarClick(p)) return;
            // While a page countdown runs, setting it to 1 makes the page turn on the next pass;
            // otherwise the text is hurried.
            if (run.AutoCountdown != 0)
                run.AutoCountdown = 1;
            else
                engine_.interp.TextHurry = true;
        } else {
            // Any button but the left switches auto off and puts its quick-bar button out.
            S.S(reg::kAutoLevel) = 0;
            S.S(reg::kQuickAutoLit) = 0;
            activities_->DrawQuickBar(1);
        }
        return;
    }
    // With no delay and no click wait, the click hurries the text and still goes on to the rules
    // below.
    if (engine_.settings.Delay == 0 && run.ClickWaitKind == 0 && !choiceOnScreen())
        engine_.interp.TextHurry = true;
    if (run.WaitPasses != 0) {
        run.WaitPasses = 0;
        S.S(reg::kWaitClicked) = 1;
        return;
    }
    if (run.SkipActive && !choiceOnScreen()) {
        StopSkip();
        return;
    }
    if (button == MouseButton::Left && !choiceOnScreen()) {
        // Hover comes first so the quick bar knows the pointer before it is asked about the click.
        activities_->QuickBarHover(p);
        if (activities_->QuickBarClick(p)) return;
    }
    clickInPlay(button, p);
}

void Input::clickInPlay(MouseButton button, Point p) {
    auto& run = engine_.run;
    if (button == MouseButton::Left) {
        if (!choiceOnScreen()) {
            // Without a choice, a left click ends the click wait: the interpreter releases the
            // kinds releasedByModes names, a mid-page wait restores its area, and the kind is
            // cleared in every case.
            if (click_wait::releasedByModes(run.ClickWaitKind))
                engine_.interp.releaseClickWait();
            else if (run.ClickWaitKind == click_wait::kMidPage)
                engine_.window.RestoreClickWaitArea();
            run.ClickWaitKind = click_wait::kNone;
        } else if (run.ClickGuard == 0) {
            engine_.choices.choose(button);
            activities_->QuickBarClick(p);
        }
    } else if (button == MouseButton::Right) {
        // On a click map or the selection tree the right button goes to the choice itself rather
        // than to RightClickAction.
        if (run.ChoiceMode == choice_mode::kClickmap || run.ChoiceMode == choice_mode::kTree) {
            engine_.choices.choose(button);
            return;
        }
        RightClickAction();
        return;
    }
    // Every click but a right one lands here, a guarded or unguarded left click or a middle click,
    // and restarts the guard at 5 passes.
    run.ClickGuard = kClickGuardPasses;
}

void Input::mouseMove(Point p) {
    auto& run = engine_.run;
    // The position is kept even while busy, since the arrow and Return keys start from pointer_.
    pointer_ = p;
    if (run.Busy || run.InEffect) return;
    if (activities_->simpleScreenShown()) {
        activities_->SimpleScreenMouseMove(p);
        return;
    }
    // In full screen the tool strip shows while the pointer is in the band x < 400, y < 30.
    if (run.FullScreenState != 0) engine_.host.showToolStripInFullScreen(p.y < 30 && p.x < 400);
    if (run.ConfirmKind != 0) {
        activities_->confirmMouseMove(p);
        return;
    }
    if (run.BacklogOpen) {
        activities_->TextLogMouseMove(p);
        return;
    }
    switch (run.ScreenMode) {
    case screen_mode::kMap:
        activities_->mapMouseMove(p);
        return;
    case screen_mode::kGallery:
        activities_->galleryMouseMove(p);
        return;
    case screen_mode::kRecollection:
        activities_->recollectionMouseMove(p);
        return;
    case screen_mode::kPageRecall:
        activities_->QuickBarHover(p);
        return;
    case screen_mode::kPlay:
        break;
    default:
        return;
    }
    // Only play mode gets here; while skipping with no choice the quick bar does not light.
    switch (run.ChoiceMode) {
    case choice_mode::kNone:
        if (!run.SkipActive) activities_->QuickBarHover(p);
        break;
    case choice_mode::kWindow:
    case choice_mode::kFullScreen:
        activities_->QuickBarHover(p);
        engine_.choices.updateHover(p);
        break;
    case choice_mode::kClickmap:
        engine_.choices.updateHover(p);
        break;
    case choice_mode::kTree:
        activities_->selectionTreeMouseMove(p);
        break;
    default:
        break;
    }
}

void Input::mouseLeave() {
    if (engine_.run.ScreenMode == screen_mode::kPlay || engine_.run.ScreenMode == screen_mode::kPageRecall)
        activities_->QuickBarLeave();
}

// The button is not looked at; the first screen that owns the pointer takes the release.
void Input::mouseUp(MouseButton, Point p) {
    auto& run = engine_.run;
    if (activities_->simpleScreenShown()) {
        activities_->SimpleScreenMouseUp(p);
        return;
    }
    if (run.BacklogOpen) {
        activities_->TextLogMouseUp(p);
        return;
    }
    if (run.ScreenMode == screen_mode::kPlay)
        activities_->QuickBarRelease();
    else if (run.ScreenMode == screen_mode::kRecollection)
        activities_->recollectionMouseUp(p);
}

// --- Tool strip and menus -----------------------------------------------------

void Input::toolQuit() {
    if (engine_.run.Busy || !allowed_.strip.quit) return;
    // Skip and auto end before the menu shows, even when the player set no break at choices.
    StopSkipAndAuto(true);
    std::vector<ToolItem> shown;
    // toolMenuItems fills shown with the item behind each menu line, so the chosen index maps back
    // through it.
    const auto items = toolMenuItems(activities_->replayRunning(), activities_->sceneSkipShown(), shown);
    const MenuChoice choice = engine_.host.popupMenu(items, MenuPlace::UnderToolStrip, {4, 0});
    // A negative or out-of-range index is ignored.
    if (choice.index >= 0 && choice.index < static_cast<int>(shown.size()))
        chooseToolItem(shown[static_cast<std::size_t>(choice.index)]);
}

void Input::toolConfig() {
    if (engine_.run.Busy || !allowed_.strip.config) return;
    StopSkipAndAuto(true);
    activities_->OpenSettings();
}

void Input::toolSave() {
    // Save and load are refused during an effect, not while busy, and they leave skip and auto
    // running.
    if (engine_.run.InEffect || !allowed_.strip.save) return;
    engine_.sound.PlaySoundByName("SSE05");
    activities_->openSaveLoadList(1);
}

void Input::toolLoad() {
    if (engine_.run.InEffect || !allowed_.strip.load) return;
    engine_.sound.PlaySoundByName("SSE06");
    activities_->openSaveLoadList(0);
}

void Input::chooseToolItem(ToolItem item) {
    switch (item) {
    case ToolItem::Title:
        activities_->askConfirm(3);
        break;
    case ToolItem::Quit:
        engine_.host.requestClose();
        break;
    case ToolItem::SceneSkip:
        engine_.sound.StopVoice();
        engine_.sound.seoff();
        activities_->endReplayedScene();
        break;
    case ToolItem::SceneSelection:
        engine_.sound.StopVoice();
        engine_.sound.seoff();
        activities_->returnToSceneSelection();
        break;
    }
}

void Input::chooseContextItem(ContextItem item) {
    // Skip, Title and Quit leave MenuShown as it is; every other item clears it before acting.
    if (item != ContextItem::Skip && item != ContextItem::Title && item != ContextItem::Quit)
        MenuShown = false;
    switch (item) {
    case ContextItem::Auto:
        switchAutoOn();
        break;
    case ContextItem::Skip:
        startSkip();
        break;
    case ContextItem::Log:
        activities_->OpenTextLog();
        break;
    case ContextItem::HideWindow:
        engine_.window.HideMessageWindow();
        break;
    case ContextItem::ReplayVoice:
        engine_.sound.replayLastVoice();
        break;
    case ContextItem::QuickLoad:
        // Without a quick save this item does nothing; with one, confirmation kind 1 is asked
        // first.
        if (activities_->quickSaveExists()) activities_->askConfirm(1);
        break;
    case ContextItem::QuickSave:
        activities_->quickSave();
        break;
    case ContextItem::Load:
        engine_.sound.PlaySoundByName("SSE06");
        activities_->openSaveLoadList(0);
        break;
    case ContextItem::Save:
        engine_.sound.PlaySoundByName("SSE05");
        activities_->openSaveLoadList(1);
        break;
    case ContextItem::Settings:
        activities_->OpenSettings();
        break;
    case ContextItem::Title:
        activities_->askConfirm(3);
        break;
    case ContextItem::Quit:
        engine_.host.requestClose();
        break;
    }
}

} // namespace veskar
