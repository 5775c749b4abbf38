#pragma once
// The player's input: mouse, wheel and keys as the host delivers them, routed
// to whatever owns the screen; the tool-strip buttons and the two popup menus;
// and the play modes they switch (skip and auto).

#include <memory>

#include "platform/host.h"
#include "shell/command_menus.h"

namespace veskar {

class Engine;
class Activities;

enum class MouseButton { Left, Right, Middle };

class Input {
public:
    explicit Input(Engine& engine);
    ~Input();

    // Where routed events go; tests put a fake here. Null restores the engine's own.
    void setActivities(Activities* activities);
    Activities& activities() { return *activities_; }

    // --- Events -------------------------------------------------------------
    void mouseDown(MouseButton button, Point position);
    void mouseUp(MouseButton button, Point position);
    void mouseMove(Point position);
    // The pointer left the game screen.
    void mouseLeave();
    void wheel(int delta, Point position);
    // Virtual-key codes (platform/keys.h); a held key repeats its key-down.
    void keyDown(int key);
    void keyUp(int key);
    // Characters typed: Return 13, Backspace 8, Escape 27, Space 32, letters.
    void keyPress(int character);

    // Tool-strip buttons: "終了", "読込", "記録", "設定".
    void toolQuit();
    void toolLoad();
    void toolSave();
    void toolConfig();

    // --- Play modes -----------------------------------------------------------
    // Ends skip and auto mode; unless `force`, only when the player asked for
    // that at choices (BreakonSelect).
    void StopSkipAndAuto(bool force);
    void StopSkip();
    // Which menu items and tool-strip buttons may be used now.
    void UpdateCommandAvailability();
    // What the menus and the tool strip allow, as last worked out.
    const CommandAvailability& allowed() const { return allowed_; }
    // Leaving the music room offers saving and loading again although S000
    // keeps the 2 the room set, until S000 or S028 changes or a game is
    // loaded (false withdraws the offer).
    void offerSaveAndLoad(bool offered);
    // A right click in play, Tab, or the right-click setting.
    void RightClickAction();

    // The pointer's last position over the game screen.
    Point pointerPosition() const { return pointer_; }
    bool MenuShown = false;

private:
    // Mouse-down steps after the activities that take every click.
    void playMouseDown(MouseButton button, Point p);
    bool autoSpeedBarClick(Point p);
    void clickInPlay(MouseButton button, Point p);
    void keyDownInPlay(int key);
    void moveChoicePointer(int key);
    // The arrow keys on the selection tree.
    void moveTreePointer(int key);
    // Keys that stand in for the mouse on the yes/no band and the extras' screens.
    bool arrowOnScreens(int key);
    bool keyOnScreens(int character);
    bool extrasScreenShown() const;
    // Moves the pointer there as the mouse would.
    void pointAt(Point target);
    void clickAt(MouseButton button, Point at);
    void chooseContextItem(ContextItem item);
    void chooseToolItem(ToolItem item);
    void toggleAutoBySpace();
    void switchAutoOn();
    void startSkip();
    bool canOpenSaveOrLoad(bool save) const;
    bool choiceOnScreen() const;
    int swapShiftAndCtrl(int key) const;

    Engine& engine_;
    std::unique_ptr<Activities> own_;
    Activities* activities_;
    Point pointer_;
    bool inWheel_ = false;
    CommandAvailability allowed_;
    bool pushed_ = false; // the host has been told what the tool strip allows
    bool saveLoadOffered_ = false;
};

} // namespace veskar
