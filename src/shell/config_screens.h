#pragma once
// Where the player changes settings: "設定" opens either the in-game
// configuration screen (drawn from the game's own pictures over the game
// screen, for the common settings) or the configuration dialog with every
// setting. Both store each change at once; closing applies what needs more
// work (screen mode, text appearance).

#include "core/picture.h"
#include "platform/host.h"
#include "shell/input.h"

namespace veskar {

class Engine;

class ConfigScreens {
public:
    explicit ConfigScreens(Engine& engine) : engine_(engine) {}

    // The "設定" button, the menu item and the C key.
    void OpenSettings();
    // After either screen closes: re-reads text speed, graphics and screen
    // mode and applies them; rebuilds the message window and glyphs when the
    // dialog changed their appearance.
    void ApplySettings();
    // The configuration dialog alone, modal, then ApplySettings (the
    // quick-button bar's settings button).
    void ShowConfigDialog();
    // Alt+Return and F: full screen when windowed, the window when not. The
    // choice is stored as the screen mode, so both configuration screens
    // show it; the in-game screen, when up, is redrawn with its switch moved.
    void toggleFullScreen();

    // --- The in-game screen ---------------------------------------------------
    // While it is up, every mouse event on the game screen goes to it.
    bool simpleScreenShown() const { return shown_; }
    void SimpleScreenMouseDown(MouseButton button, Point position);
    void SimpleScreenMouseMove(Point position);
    void SimpleScreenMouseUp(Point position);
    void CloseSimpleScreen();

    // The area under the pointer (0 none, 1-16) and the bar being dragged (0 none, 1-4).
    int hoverArea() const { return hoverArea_; }
    int draggedBar() const { return draggedBar_; }

private:
    void openSimpleScreen();
    void drawSimpleScreen();
    // Copies the area's rectangle of `from` straight onto the window.
    void paintArea(int area, const Picture& from);
    int& barVolume(int bar);
    void setBarVolume(int bar, int volume);
    // Leaves or enters full screen as SMode asks, and stores what it applied.
    void switchScreenMode();

    Engine& engine_;
    bool shown_ = false;
    Picture savedScreen_;
    Picture face_, lit_, knob_;
    int knobHalfWidth_ = 0;
    int knobHeight_ = 0;
    int hoverArea_ = 0;
    int draggedBar_ = 0;
    int dragValue_ = 0;
    // Set by the dialog while it is open: a text or window control changed.
    bool appearanceChanged_ = false;
    bool switching_ = false; // a screen mode change is waiting for the window to settle
};

} // namespace veskar
