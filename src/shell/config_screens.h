#pragma once
// Where the player changes settings: "設定" opens either the in-game
// configuration screen (drawn from the game's own pictures over the game
// screen, for the common settings) or the configuration dialog with every
// setting. Both store each change at once; closing applies what needs more
// work (screen mode, text appearance).

#include <optional>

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
    // Keys on the screen: an arrow puts the pointer on the next area that
    // way (a volume bar's knob, where a click keeps the volume); Left and
    // Right on a bar move its knob a step and the pointer with it; Escape
    // points at the button back to the game. Nothing when there is nowhere to go.
    std::optional<Point> simpleScreenKeyTarget(int key, Point pointer);

    // The area under the pointer (0 none, 1-16) and the bar being dragged (0 none, 1-4).
    int hoverArea() const { return hoverArea_; }
    int draggedBar() const { return draggedBar_; }

private:
    void openSimpleScreen();
    void drawSimpleScreen();
    // Copies the area's rectangle of `from` straight onto the window.
    void paintArea(int area, const Picture& from);
    int& barVolume(int bar);
    int barVolume(int bar) const { return const_cast<ConfigScreens*>(this)->barVolume(bar); }
    void setBarVolume(int bar, int volume);
    // Leaves or enters full screen as SMode asks, and stores what it applied.
    void switchScreenMode();
    // Where the keys put the pointer on an area; nothing for an area the game leaves empty.
    std::optional<Point> areaTarget(int area) const;
    // Says the area's name and value as they stand.
    void narrateArea(int area);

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
