/*
 * Declares EngineActivities, an Activities implementation that holds a reference to one Engine and
 * overrides the operations listed below. Each of them is defined in engine_activities.cpp by
 * calling into an Engine subsystem or reading the engine's run state, with no state of its own
 * besides that reference.
 */
#pragma once
// The engine's own activities: each operation goes to the subsystem that owns
// the screen.

#include "shell/activities.h"

namespace veskar {

class Engine;

class EngineActivities : public Activities {
public:
    // Only a reference is kept, so the Engine must outlive this object; explicit stops an Engine&
    // from converting to EngineActivities implicitly.
    explicit EngineActivities(Engine& engine) : engine_(engine) {}

    bool simpleScreenShown() override;
    void SimpleScreenMouseDown(MouseButton button, Point p) override;
    void SimpleScreenMouseMove(Point p) override;
    void SimpleScreenMouseUp(Point p) override;
    std::optional<Point> simpleScreenKeyTarget(int key, Point pointer) override;
    void OpenSettings() override;

    void askConfirm(int kind) override;
    void confirmMouseDown(MouseButton button, Point p) override;
    void confirmMouseMove(Point p) override;
    void returnToTitle() override;

    void OpenTextLog() override;
    void CloseTextLog() override;
    void TextLogMouseDown(MouseButton button, Point p) override;
    void TextLogMouseMove(Point p) override;
    void TextLogMouseUp(Point p) override;
    void TextLogWheel(int delta) override;
    std::optional<Point> textLogKeyTarget(int key, Point pointer) override;

    void OpenPageRecall() override;
    void PageRecallStep(int direction) override;
    void ClosePageRecall() override;

    void DrawQuickBar(int mode) override;
    void QuickBarHover(Point p) override;
    bool QuickBarClick(Point p) override;
    void QuickBarRelease() override;
    void QuickBarKey(int n) override;
    void QuickBarLeave() override;

    void openSaveLoadList(int mode) override;
    void quickSave() override;
    bool quickSaveExists() override;

    void mapMouseDown(MouseButton button, Point p) override;
    void mapMouseMove(Point p) override;
    void staffRollMouseDown(MouseButton button, Point p) override;
    void galleryMouseDown(MouseButton button, Point p) override;
    void galleryMouseMove(Point p) override;
    void recollectionMouseDown(MouseButton button, Point p) override;
    void recollectionMouseMove(Point p) override;
    void recollectionMouseUp(Point p) override;
    void selectionTreeMouseMove(Point p) override;
    // Gives the point the pointer should move to for the key on the map, gallery or recollection
    // screen, or std::nullopt to leave it where it is.
    std::optional<Point> extrasKeyTarget(int key, Point pointer) override;
    bool recollectionSceneAt(Point p) override;
    std::optional<Point> recollectionDragKey(int key, Point p) override;

    bool replayRunning() override;
    bool sceneSkipShown() override;
    void endReplayedScene() override;
    void returnToSceneSelection() override;

    void jumpToPendingTarget() override;
    bool bgAnimActive() override;

private:
    // Bound once in the constructor; as a reference member it also makes the class
    // non-copy-assignable.
    Engine& engine_;
};

} // namespace veskar
