#pragma once
// The screens and activities that the player's input is handed to, as input
// sees them. The engine's own implementation forwards to the subsystem that
// owns each one; tests put a recording fake in its place to check where an
// event goes.

#include <optional>

namespace veskar {

struct Point;
enum class MouseButton;

class Activities {
public:
    virtual ~Activities() = default;

    // The simple settings screen drawn inside the game screen.
    virtual bool simpleScreenShown() = 0;
    virtual void SimpleScreenMouseDown(MouseButton button, Point p) = 0;
    virtual void SimpleScreenMouseMove(Point p) = 0;
    virtual void SimpleScreenMouseUp(Point p) = 0;
    // Keys on the simple screen: where an arrow (keys::Left ... keys::Down)
    // puts the pointer from `pointer` (Left and Right on a volume bar move its
    // knob one step instead, and the pointer with it), or, for keys::Escape,
    // where the button back to the game lies; nothing when there is nowhere to go.
    virtual std::optional<Point> simpleScreenKeyTarget(int key, Point pointer) = 0;
    // The settings: the simple screen or the dialog.
    virtual void OpenSettings() = 0;

    // The yes/no band on screen while ConfirmKind is set.
    virtual void askConfirm(int kind) = 0;
    virtual void confirmMouseDown(MouseButton button, Point p) = 0;
    virtual void confirmMouseMove(Point p) = 0;
    // Back to the title at once, as if the title question were answered yes.
    virtual void returnToTitle() = 0;

    // The text log (BacklogOpen).
    virtual void OpenTextLog() = 0;
    virtual void CloseTextLog() = 0;
    virtual void TextLogMouseDown(MouseButton button, Point p) = 0;
    virtual void TextLogMouseMove(Point p) = 0;
    virtual void TextLogMouseUp(Point p) = 0;
    virtual void TextLogWheel(int delta) = 0;
    // Up and Down in the text log: the row the pointer goes to, the next
    // older or newer line, the view scrolling as it must; nothing for other keys.
    virtual std::optional<Point> textLogKeyTarget(int key, Point pointer) = 0;

    // Page recall (ScreenMode 9): -1 one page back, +1 one forward.
    virtual void OpenPageRecall() = 0;
    virtual void PageRecallStep(int direction) = 0;
    virtual void ClosePageRecall() = 0;

    // The quick-button bar.
    virtual void DrawQuickBar(int mode) = 0;
    virtual void QuickBarHover(Point p) = 0;
    // Whether a button took the click.
    virtual bool QuickBarClick(Point p) = 0;
    virtual void QuickBarRelease() = 0;
    // F1 ... F12 as 1 ... 12.
    virtual void QuickBarKey(int n) = 0;
    // The pointer left the bar's buttons.
    virtual void QuickBarLeave() = 0;

    // The save and load list (mode 0 load, 1 save, 2 save editing) and quick save.
    virtual void openSaveLoadList(int mode) = 0;
    virtual void quickSave() = 0;
    // Whether there is a quick save to load: "クイックロード" is greyed without one.
    virtual bool quickSaveExists() { return true; }

    // Screens of the extras.
    virtual void mapMouseDown(MouseButton button, Point p) = 0;
    virtual void mapMouseMove(Point p) = 0;
    virtual void staffRollMouseDown(MouseButton button, Point p) = 0;
    virtual void galleryMouseDown(MouseButton button, Point p) = 0;
    virtual void galleryMouseMove(Point p) = 0;
    virtual void recollectionMouseDown(MouseButton button, Point p) = 0;
    virtual void recollectionMouseMove(Point p) = 0;
    virtual void recollectionMouseUp(Point p) = 0;
    virtual void selectionTreeMouseMove(Point p) = 0;
    // Keys on the map, the gallery and the recollection menu: where an arrow
    // (keys::Left ... keys::Down) puts the pointer from `pointer`, or, for
    // keys::Escape, where the control that leaves the screen lies; nothing
    // when there is nowhere to go.
    virtual std::optional<Point> extrasKeyTarget(int key, Point pointer) = 0;
    // A scene of the recollection menu is lit under the pointer at `p`: Return plays it.
    virtual bool recollectionSceneAt(Point p) = 0;
    // A key that drags on the recollection menu (keys::Space, keys::Return,
    // keys::Escape), with the pointer at `p`: when it picked up, dropped or
    // put back a scene or playlist entry, where the pointer goes.
    virtual std::optional<Point> recollectionDragKey(int key, Point p) = 0;

    // A scene replayed from the gallery or the recollection menu.
    virtual bool replayRunning() = 0;
    // "シーンスキップ" is offered: a recollection playlist has a scene after this one.
    virtual bool sceneSkipShown() = 0;
    virtual void endReplayedScene() = 0;
    virtual void returnToSceneSelection() = 0;

    // The click hook 57: the label a choice or the map left for the next click.
    virtual void jumpToPendingTarget() = 0;

    // A background animation runs.
    virtual bool bgAnimActive() = 0;
};

} // namespace veskar
