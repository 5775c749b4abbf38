// Keys and the wheel.

#include "platform/keys.h"
#include "script/choices.h"
#include "script/registers.h"
#include "shell/activities.h"
#include "shell/engine.h"
#include "shell/input.h"

namespace veskar {

namespace {
bool isLetter(int c, char upper) { return c == upper || c == upper - 'A' + 'a'; }
} // namespace

int Input::swapShiftAndCtrl(int key) const {
    if (engine_.settings.CS_SWAP == 0) return key;
    if (key == keys::Shift) return keys::Control;
    if (key == keys::Control) return keys::Shift;
    return key;
}

void Input::keyDown(int key) {
    if (arrowOnScreens(key)) return;
    auto& run = engine_.run;
    if (run.ConfirmKind != 0 || run.BacklogOpen || run.InEffect || run.Busy) return;
    // The in-game configuration screen takes its keys in arrowOnScreens and keyOnScreens.
    if (activities_->simpleScreenShown()) return;
    if (run.ChoiceMode == choice_mode::kTree && key >= keys::Left && key <= keys::Down) {
        moveTreePointer(key);
        return;
    }
    if (run.ChoiceMode != choice_mode::kNone && (key == keys::Up || key == keys::Down)) {
        moveChoicePointer(key);
        return;
    }
    if (run.ChoiceMode == choice_mode::kWindow) return;
    if (run.ScreenMode == screen_mode::kPageRecall) {
        if (run.ChoiceMode != 0 || activities_->bgAnimActive()) return;
        if (key == keys::Left) activities_->PageRecallStep(-1);
        if (key == keys::Right) activities_->PageRecallStep(+1);
        return;
    }
    key = swapShiftAndCtrl(key);
    if (run.ScreenMode == screen_mode::kPlay) keyDownInPlay(key);
}

void Input::keyDownInPlay(int key) {
    auto& run = engine_.run;
    auto& S = engine_.vars;
    if (key == keys::Tab) {
        RightClickAction();
    } else if (key == keys::Shift) {
        run.SkipActive = false;
        if (S.S(reg::kLastAutoLevel) == 0) S.S(reg::kLastAutoLevel) = 4;
        S.S(reg::kAutoLevel) = S.S(reg::kAutoLevel) != 0 ? 0 : S.S(reg::kLastAutoLevel);
        activities_->DrawQuickBar(1);
    } else if (key == keys::Control) {
        // Held down, the key repeats, and each repeat switches skip mode again.
        if (run.SkipActive) {
            StopSkip();
        } else {
            S.S(reg::kAutoLevel) = 0;
            StopSkip();
            startSkip();
        }
    } else if (key == keys::Left) {
        if (!activities_->bgAnimActive() && !choiceOnScreen()) activities_->OpenPageRecall();
    } else if (key >= keys::F1 && key < keys::F1 + 12) {
        activities_->QuickBarKey(key - keys::F1 + 1);
    }
}

// Up and Down put the pointer on the previous or next choice, so that choices
// can be made with the keyboard alone: the bars of a window choice as games
// have always had them, and, beyond that, full-screen bars and the
// rectangles of a click map.
void Input::moveChoicePointer(int key) {
    const auto& st = engine_.choices.state();
    const int count = st.choiceCount;
    if (count <= 0) return;
    const int current = st.hoverIndex;
    int line = 0;
    if (key == keys::Up)
        line = current < 2 || current > count ? 0 : current - 2;
    else
        line = current < 1 || current >= count ? count - 1 : current;
    Point target;
    switch (engine_.run.ChoiceMode) {
    case choice_mode::kWindow:
        target = engine_.choices.pointerForChoice(line);
        break;
    case choice_mode::kFullScreen:
    case choice_mode::kClickmap: {
        const ChoiceRect& r = st.choiceRect[line];
        if (r.x2 - r.x1 < 2 || r.y2 - r.y1 < 2) return; // a colour region has no place to point at
        target = {(r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2};
        break;
    }
    default:
        return;
    }
    engine_.host.setCursorPosition(target);
    // The highlight follows at once, also where the platform cannot move the pointer.
    mouseMove(target);
}

// The arrows walk the tree's bars: Up and Down along a column, Right into the
// open sub level, Left back to the bar that opened it.
void Input::moveTreePointer(int key) {
    if (const auto target = engine_.tree.pointerForKey(key, pointer_)) pointAt(*target);
}

// The keys move the pointer itself, so that what lies under it lights up and
// answers exactly as under the mouse.
void Input::pointAt(Point target) {
    engine_.host.setCursorPosition(target);
    mouseMove(target);
}

void Input::clickAt(MouseButton button, Point at) {
    mouseDown(button, at);
    mouseUp(button, at);
}

bool Input::extrasScreenShown() const {
    const int mode = engine_.run.ScreenMode;
    return mode == screen_mode::kMap || mode == screen_mode::kGallery || mode == screen_mode::kRecollection;
}

// Arrows where the mouse was made for: the yes/no band, the text log, the
// in-game settings screen and the extras' screens. False when the key is left
// to the rules of play.
bool Input::arrowOnScreens(int key) {
    const auto& run = engine_.run;
    if (key < keys::Left || key > keys::Down) return false;
    if (run.InEffect || run.Busy) return false;
    if (run.BacklogOpen) {
        // Up and Down read the log row by row.
        if (const auto target = activities_->textLogKeyTarget(key, pointer_)) pointAt(*target);
        return true;
    }
    if (run.ConfirmKind != 0) {
        // Any arrow goes from one answer to the other.
        const Point yes{335, 208}, no{420, 208};
        const bool onYes = pointer_.x >= 300 && pointer_.x < 370 && pointer_.y > 193 && pointer_.y < 224;
        pointAt(onYes ? no : yes);
        return true;
    }
    if (activities_->simpleScreenShown()) {
        if (const auto target = activities_->simpleScreenKeyTarget(key, pointer_)) pointAt(*target);
        return true;
    }
    if (!extrasScreenShown()) return false;
    if (const auto target = activities_->extrasKeyTarget(key, pointer_)) pointAt(*target);
    return true;
}

// Escape backs out of a screen as a right click does; where a right click
// stays (the map, a gallery page, the recollection menu), it leaves by the
// screen's own way out. Return takes the answer on the yes/no band, and plays
// the recollection's scene under the pointer at once. On the recollection
// menu Space picks up the scene or playlist entry under the pointer, as the
// mouse drags it; while it is held, Return (or Space) drops it and Escape
// puts it back. Escape on the in-game settings screen goes back to the game.
// False when the key is left to the rules of play.
bool Input::keyOnScreens(int c) {
    const auto& run = engine_.run;
    const bool escape = c == keys::Escape;
    const bool go = c == keys::Return || isLetter(c, 'Z');
    const bool space = c == keys::Space;
    if (!escape && !go && !space) return false;
    if (run.ConfirmKind != 0) {
        if (space) return false;
        activities_->confirmMouseDown(escape ? MouseButton::Right : MouseButton::Left, pointer_);
        return true;
    }
    if (run.InEffect || run.Busy) return false;
    if (activities_->simpleScreenShown()) {
        // Escape goes back to the game by the screen's own button.
        if (!escape) return false;
        if (const auto back = activities_->simpleScreenKeyTarget(keys::Escape, pointer_)) {
            pointAt(*back);
            clickAt(MouseButton::Left, *back);
        }
        return true;
    }
    if (!run.BacklogOpen && run.ScreenMode == screen_mode::kRecollection) {
        // The pointer is put down again, so that what lies under it lights up.
        if (const auto next = activities_->recollectionDragKey(go ? keys::Return : c, pointer_)) {
            pointAt(*next);
            return true;
        }
    }
    if (space) return false;
    if (go) {
        if (run.BacklogOpen || run.ScreenMode != screen_mode::kRecollection ||
            !activities_->recollectionSceneAt(pointer_))
            return false;
        // A double click plays it.
        clickAt(MouseButton::Left, pointer_);
        clickAt(MouseButton::Left, pointer_);
        return true;
    }
    if (run.BacklogOpen) {
        activities_->CloseTextLog();
        return true;
    }
    if (extrasScreenShown()) {
        if (const auto leave = activities_->extrasKeyTarget(keys::Escape, pointer_)) {
            pointAt(*leave);
            clickAt(MouseButton::Left, *leave);
        } else {
            clickAt(MouseButton::Right, pointer_);
        }
        return true;
    }
    switch (run.ScreenMode) {
    case screen_mode::kWindowHidden:
    case screen_mode::kPageRecall:
    case screen_mode::kStaffRoll:
        clickAt(MouseButton::Right, pointer_);
        return true;
    case screen_mode::kPlay:
        // On the selection tree, back from a sub level to the bar that opened it.
        if (run.ChoiceMode != choice_mode::kTree) return false;
        moveTreePointer(keys::Left);
        return true;
    default:
        return false;
    }
}

void Input::keyUp(int key) {
    auto& run = engine_.run;
    if (run.BacklogOpen) return;
    key = swapShiftAndCtrl(key);
    if (key != keys::Control) return;
    // Skip mode ends first, so that the bar redrawn shows its button out.
    run.SkipActive = false;
    if (run.ScreenMode == screen_mode::kPlay) {
        engine_.vars.S(reg::kQuickSkipLit) = 0;
        if (!run.Busy) activities_->DrawQuickBar(1);
    }
}

bool Input::canOpenSaveOrLoad(bool save) const {
    const int restriction = engine_.vars.S(reg::kSaveLoadRestriction);
    if (engine_.run.ScreenMode != screen_mode::kPlay || activities_->bgAnimActive()) return false;
    // Not during a replayed scene, whatever the scene's own script allows.
    if (activities_->replayRunning()) return false;
    if (save) return restriction == 0 && engine_.vars.S(reg::kSavingAllowed) != 0;
    return restriction < 2;
}

void Input::keyPress(int c) {
    if (keyOnScreens(c)) return;
    auto& run = engine_.run;
    auto& S = engine_.vars;
    // F is the player's full-screen switch in every screen, never a key of the game.
    if (isLetter(c, 'F')) {
        engine_.config.toggleFullScreen();
        return;
    }
    if (run.ConfirmKind != 0) return;
    if (run.BacklogOpen) {
        if (c == keys::Backspace) activities_->CloseTextLog();
        // On a voice row, Return plays the voice again as a click does.
        if (c == keys::Return || isLetter(c, 'Z')) clickAt(MouseButton::Left, pointer_);
        return;
    }
    // A left click wherever the click would go, the simple settings screen too.
    if (c == keys::Return || isLetter(c, 'Z')) {
        mouseDown(MouseButton::Left, pointer_);
        mouseUp(MouseButton::Left, pointer_);
        return;
    }
    // The simple settings screen takes no other key.
    if (activities_->simpleScreenShown()) return;
    if (isLetter(c, 'V')) {
        engine_.sound.replayLastVoice();
        return;
    }
    if (run.InEffect || run.Busy) return;
    if (c == keys::Backspace) {
        if (activities_->bgAnimActive() || run.ScreenMode != screen_mode::kPlay) return;
        S.S(reg::kQuickLogLit) = 2;
        activities_->DrawQuickBar(1);
        activities_->OpenTextLog();
        S.S(reg::kQuickLogLit) = 1;
    } else if (c == keys::Escape) {
        MenuShown = false;
    } else if (c == keys::Space) {
        toggleAutoBySpace();
    } else if (isLetter(c, 'C')) {
        toolConfig();
    } else if (isLetter(c, 'L')) {
        if (!canOpenSaveOrLoad(false)) return;
        engine_.sound.PlaySoundByName("SSE06");
        activities_->openSaveLoadList(0);
    } else if (isLetter(c, 'S')) {
        if (!canOpenSaveOrLoad(true)) return;
        engine_.sound.PlaySoundByName("SSE05");
        activities_->openSaveLoadList(1);
    } else if (isLetter(c, 'Q')) {
        if (canOpenSaveOrLoad(true)) activities_->quickSave();
    } else if (isLetter(c, 'W')) {
        if (run.ScreenMode == screen_mode::kWindowHidden)
            engine_.window.ShowHiddenWindow();
        else if (run.ScreenMode == screen_mode::kPlay)
            engine_.window.HideMessageWindow();
    } else if (isLetter(c, 'X')) {
        mouseDown(MouseButton::Right, pointer_);
        mouseUp(MouseButton::Right, pointer_);
    }
}

void Input::wheel(int delta, Point) {
    auto& run = engine_.run;
    if (inWheel_) return;
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(inWheel_);
    if (run.BacklogOpen) {
        activities_->TextLogWheel(delta);
        return;
    }
    if (run.ConfirmKind != 0 || run.Busy || activities_->bgAnimActive()) return;
    if (run.ScreenMode == screen_mode::kPageRecall) {
        // As the turn that opened the view and as in the text log: away from
        // the player goes further back, towards the player comes forward.
        activities_->PageRecallStep(delta > 0 ? -1 : +1);
    } else if (run.ScreenMode == screen_mode::kPlay && !choiceOnScreen() && delta > 0) {
        if (engine_.settings.WHEEL_MODE == 0) {
            activities_->OpenPageRecall();
        } else {
            engine_.vars.S(reg::kQuickLogLit) = 2;
            activities_->DrawQuickBar(1);
            activities_->OpenTextLog();
            engine_.vars.S(reg::kQuickLogLit) = 1;
        }
    }
}

} // namespace veskar
