#pragma once
// The quick-button bar: while the message window is open, a column of five
// buttons at the lower right of the screen (text log, quick save, quick load,
// skip, auto), a button in the window that hides it, and, in auto mode, a
// gauge of the auto speed beside the column. The buttons show the states
// S060 ... S071; the function keys F1 ... F12 run the same twelve actions,
// six of which have no button.

#include <string_view>

#include "core/picture.h"
#include "platform/host.h"

namespace veskar {

class Engine;

// What each action is; button i shows its state in S(060 + i), i = kind - 1.
enum QuickKind : int {
    kQuickNone = 0,
    kQuickSkip = 1,
    kQuickAuto = 2,
    kQuickHideWindow = 3,
    kQuickSave = 4,
    kQuickLoad = 5,
    kQuickLog = 6,
    kQuickRecall = 7,
    kQuickSettings = 8,
    kQuickSlower = 9,
    kQuickFaster = 10,
    kQuickSaveList = 11,
    kQuickLoadList = 12,
};

// The action of function key Fn (n = 1 ... 12); none for other n.
int quickKindOfKey(int n);
// What a button is called aloud (UTF-8); empty for none.
std::string_view quickButtonName(int kind);

class QuickBar {
public:
    explicit QuickBar(Engine& engine) : engine_(engine) {}

    // The message window was composed over a new scene: the pieces of the
    // scene and of the window the bar stands on are taken again.
    void saveBackgrounds();
    // The column and the gauge beside it on the screen.
    Rect area() const;
    // 0: into nextScreen only (a whole screen is being built); 1: into
    // nextScreen and onto the display; 2: only the window's button, into the
    // composed window.
    void DrawQuickBar(int mode);

    // The pointer is at `at` (the timer passes (0, 0) when it left the screen).
    void QuickBarHover(Point at);
    // A left click at `at`; true when the bar took it. In the page recall
    // every click steps one page back.
    bool QuickBarClick(Point at);
    // The mouse button went up: pressed buttons of the column light down.
    void QuickBarRelease();
    // Function key Fn, n = 1 ... 12, in normal play.
    bool QuickBarKey(int n);

    // The kind found under the pointer by the last hover; a click acts on it.
    int lastQuickKind = kQuickNone;

private:
    // The action of lastQuickKind; true when it counts as handled.
    bool runAction();
    int kindAt(Point at) const;
    bool refused(int kind) const;
    // The button shows lit for 50 ms.
    void shortPress(int stateRegister);
    void drawColumnButtons();
    void drawWindowButton();
    void drawGauge();
    // Actions of subsystems outside the bar.
    void quickSave();
    void askQuickLoad();
    void openSaveLoadList(int mode);
    void openSettings();

    Engine& engine_;
    Picture columnBackground_;
    Picture columnWork_;
    Picture windowButtonBackground_;
    Picture windowButtonWork_;
    Picture gaugeBackground_;
    Picture gaugeWork_;
};

} // namespace veskar
