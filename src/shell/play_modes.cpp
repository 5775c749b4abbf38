// Skip and auto mode, the right-click action and what the menus allow.

#include "platform/host.h"
#include "script/registers.h"
#include "shell/activities.h"
#include "shell/engine.h"
#include "shell/input.h"

namespace veskar {

namespace {
// The level auto mode starts with when no last level is stored, the one a right click starts with,
// the top of the range the space toggle accepts, and the value that lights a quick-bar button.
constexpr int kDefaultAutoLevel = 4;
constexpr int kRightClickAutoLevel = 5;
constexpr int kMaxAutoLevel = 16;
constexpr int kLit = 2;
} // namespace

// Unless forced, this only stops the modes when the BreakonSelect setting is on.
void Input::StopSkipAndAuto(bool force) {
    if (!force && engine_.settings.BreakonSelect == 0) return;
    StopSkip();
    engine_.vars.S(reg::kAutoLevel) = 0;
    if (engine_.run.ScreenMode == screen_mode::kPlay) activities_->DrawQuickBar(1);
}

// Both lit registers are cleared first, so the quick bar redrawn inside the branch shows neither
// button lit.
void Input::StopSkip() {
    auto& run = engine_.run;
    engine_.vars.S(reg::kQuickSkipLit) = 0;
    engine_.vars.S(reg::kQuickAutoLit) = 0;
    if (run.WindowShown && run.ScreenMode == screen_mode::kPlay) {
        run.SkipActive = false;
        activities_->DrawQuickBar(1);
    }
    run.SkipActive = false;
}

// The voice is stopped before the skip flag is set.
void Input::startSkip() {
    engine_.sound.StopVoice();
    engine_.vars.S(reg::kQuickSkipLit) = kLit;
    activities_->DrawQuickBar(1);
    engine_.run.SkipActive = true;
}

// A last level of 0 becomes 4 before it is copied into the running level. The auto button's lit
// register is left as it is.
void Input::switchAutoOn() {
    auto& S = engine_.vars;
    if (S.S(reg::kLastAutoLevel) == 0) S.S(reg::kLastAutoLevel) = kDefaultAutoLevel;
    S.S(reg::kAutoLevel) = S.S(reg::kLastAutoLevel);
    activities_->DrawQuickBar(1);
}

// Switching off keeps the running level as the last level. Switching on restores it, but a last
// level outside 1 to 16 is replaced by 4 first, so a stored 20 starts auto at 4. Either way the
// skip button is unlit.
void Input::toggleAutoBySpace() {
    auto& S = engine_.vars;
    if (S.S(reg::kAutoLevel) != 0) {
        S.S(reg::kQuickAutoLit) = 0;
        S.S(reg::kLastAutoLevel) = S.S(reg::kAutoLevel);
        S.S(reg::kAutoLevel) = 0;
    } else {
        S.S(reg::kQuickAutoLit) = kLit;
        const int last = S.S(reg::kLastAutoLevel);
        if (last < 1 || last > kMaxAutoLevel) S.S(reg::kLastAutoLevel) = kDefaultAutoLevel;
        S.S(reg::kAutoLevel) = S.S(reg::kLastAutoLevel);
    }
    S.S(reg::kQuickSkipLit) = 0;
    activities_->DrawQuickBar(1);
}

// RC_MODE picks the action: 0 opens the context menu at the pointer, 1 hides the message window, 2
// starts skip, 3 starts auto (at 5 when no last level is stored), 4 shows the panic screen, and
// other values do nothing.
void Input::RightClickAction() {
    if (MenuShown) {
        // The second right click only closes the menu that the first one opened.
        MenuShown = false;
        return;
    }
    auto& S = engine_.vars;
    switch (engine_.settings.RC_MODE) {
    case 0: {
        UpdateCommandAvailability();
        MenuShown = true;
        const MenuChoice choice = engine_.host.popupMenu(contextMenuItems(allowed_), MenuPlace::AtPoint,
                                                         {pointer_.x + 16, pointer_.y});
        // A result that is neither a valid item nor a dismissal leaves MenuShown set, so the next
        // right click only clears it.
        if (choice.index >= 0 && choice.index < kContextItems)
            chooseContextItem(static_cast<ContextItem>(choice.index));
        else if (choice.dismissed)
            MenuShown = false;
        break;
    }
    case 1:
        engine_.window.HideMessageWindow();
        MenuShown = false;
        break;
    case 2:
        startSkip();
        break;
    case 3:
        if (S.S(reg::kLastAutoLevel) == 0) S.S(reg::kLastAutoLevel) = kRightClickAutoLevel;
        S.S(reg::kAutoLevel) = S.S(reg::kLastAutoLevel);
        activities_->DrawQuickBar(1);
        break;
    case 4:
        engine_.window.ShowPanicScreen();
        break;
    default:
        break;
    }
}

void Input::UpdateCommandAvailability() {
    int restriction = engine_.vars.S(reg::kSaveLoadRestriction);
    // A restriction of 2 is lifted while save and load are offered.
    if (saveLoadOffered_ && restriction == 2) restriction = 0;
    CommandAvailability now = computeCommandAvailability(
        allowed_, engine_.run.CommandsLocked, restriction, engine_.vars.S(reg::kSavingAllowed),
        activities_->bgAnimActive(), activities_->replayRunning());
    // Nothing to load quickly before the first quick save.
    if (!activities_->quickSaveExists()) now.menuQuickLoad = false;
    // The tool strip is pushed on the first call even when nothing changed, and after that only on
    // a change.
    if (now == allowed_ && pushed_) return;
    allowed_ = now;
    pushed_ = true;
    engine_.host.setToolStrip(allowed_.strip);
}

void Input::offerSaveAndLoad(bool offered) {
    saveLoadOffered_ = offered;
    UpdateCommandAvailability();
}

} // namespace veskar
