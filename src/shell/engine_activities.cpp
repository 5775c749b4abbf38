// Where input's routes arrive. Screens that are not built yet take their
// events here and do nothing: each is marked with the one placeholder of its
// area.

#include "shell/engine_activities.h"

#include "platform/keys.h"
#include "script/registers.h"
#include "shell/engine.h"
#include "shell/key_navigation.h"

namespace veskar {

// Passes each input-route operation on to the part of the Engine that owns the screen, usually as
// a one-line call with the same arguments. Only a few methods decide anything themselves.
// extrasKeyTarget picks the map, gallery or recollection targets by the run's ScreenMode. The
// recollection queries answer nothing outside that mode. The replay methods use ReplayOrigin to
// decide whether the recollection or the gallery ends the replay.
bool EngineActivities::simpleScreenShown() { return engine_.config.simpleScreenShown(); }
void EngineActivities::SimpleScreenMouseDown(MouseButton b, Point p) {
    engine_.config.SimpleScreenMouseDown(b, p);
}
void EngineActivities::SimpleScreenMouseMove(Point p) { engine_.config.SimpleScreenMouseMove(p); }
void EngineActivities::SimpleScreenMouseUp(Point p) { engine_.config.SimpleScreenMouseUp(p); }
std::optional<Point> EngineActivities::simpleScreenKeyTarget(int key, Point pointer) {
    return engine_.config.simpleScreenKeyTarget(key, pointer);
}
void EngineActivities::OpenSettings() { engine_.config.OpenSettings(); }

void EngineActivities::askConfirm(int kind) { engine_.screens.askConfirm(kind); }
void EngineActivities::confirmMouseDown(MouseButton b, Point p) { engine_.screens.confirmMouseDown(b, p); }
void EngineActivities::confirmMouseMove(Point p) { engine_.screens.confirmMouseMove(p); }
void EngineActivities::returnToTitle() { engine_.screens.returnToTitle(); }

void EngineActivities::OpenTextLog() { engine_.textLog.OpenTextLog(); }
void EngineActivities::CloseTextLog() { engine_.textLog.CloseTextLog(); }
void EngineActivities::TextLogMouseDown(MouseButton b, Point p) { engine_.textLog.TextLogMouseDown(b, p); }
void EngineActivities::TextLogMouseMove(Point p) { engine_.textLog.TextLogMouseMove(p); }
void EngineActivities::TextLogMouseUp(Point p) { engine_.textLog.TextLogMouseUp(p); }
void EngineActivities::TextLogWheel(int delta) { engine_.textLog.TextLogWheel(delta); }
std::optional<Point> EngineActivities::textLogKeyTarget(int key, Point pointer) {
    return engine_.textLog.keyTarget(key, pointer);
}

void EngineActivities::OpenPageRecall() { engine_.pageRecall.OpenPageRecall(); }
void EngineActivities::PageRecallStep(int direction) { engine_.pageRecall.PageRecallStep(direction); }
void EngineActivities::ClosePageRecall() { engine_.pageRecall.ClosePageRecall(); }

void EngineActivities::DrawQuickBar(int mode) { engine_.quickBar.DrawQuickBar(mode); }
void EngineActivities::QuickBarHover(Point p) { engine_.quickBar.QuickBarHover(p); }
bool EngineActivities::QuickBarClick(Point p) { return engine_.quickBar.QuickBarClick(p); }
void EngineActivities::QuickBarRelease() { engine_.quickBar.QuickBarRelease(); }
void EngineActivities::QuickBarKey(int n) { engine_.quickBar.QuickBarKey(n); }
// The pointer is over none of the bar's buttons.
void EngineActivities::QuickBarLeave() { engine_.quickBar.QuickBarHover({0, 0}); }

void EngineActivities::openSaveLoadList(int mode) { engine_.saves.openSaveLoadList(mode); }
bool EngineActivities::quickSaveExists() { return engine_.saves.quickSaveExists(); }
void EngineActivities::quickSave() { engine_.saves.quickSave(); }

// The button and position are dropped because mapClick takes neither, so every button press on the
// map counts as the same click.
void EngineActivities::mapMouseDown(MouseButton, Point) { engine_.map.mapClick(); }
void EngineActivities::mapMouseMove(Point p) { engine_.map.mapHover(p); }
// Any button: the staff scroll ends early once the game has been cleared.
void EngineActivities::staffRollMouseDown(MouseButton, Point) { engine_.rolls.StopStaffScroll(false); }
void EngineActivities::recollectionMouseDown(MouseButton b, Point p) {
    engine_.recollection.RecollectionMouseDown(b, p);
}
void EngineActivities::recollectionMouseMove(Point p) { engine_.recollection.RecollectionMouseMove(p); }
void EngineActivities::recollectionMouseUp(Point p) { engine_.recollection.RecollectionMouseUp(p); }
void EngineActivities::selectionTreeMouseMove(Point p) { engine_.tree.treeHover(p); }

// Turns a key into the point the pointer should jump to. Escape goes to the centre of the screen's
// leave target, and other keys go through targetForArrow from the current pointer. std::nullopt
// means the pointer stays put: another screen mode, map pictures not loaded, recollection menu
// closed, no leave target, or nothing in that direction.
std::optional<Point> EngineActivities::extrasKeyTarget(int key, Point pointer) {
    std::vector<Rect> targets;
    std::optional<Rect> leave;
    switch (engine_.run.ScreenMode) {
    case screen_mode::kMap:
        // Until the map's pictures are loaded, no key moves the pointer on the map.
        if (!engine_.map.picturesLoaded()) return std::nullopt;
        targets = engine_.map.keyTargets();
        leave = MapNavigation::leaveTarget();
        break;
    case screen_mode::kGallery:
        targets = engine_.gallery.keyTargets();
        leave = engine_.gallery.leaveTarget();
        break;
    case screen_mode::kRecollection:
        if (!engine_.recollection.menuOpen()) return std::nullopt;
        targets = engine_.recollection.keyTargets();
        leave = Recollection::leaveTarget();
        break;
    default:
        return std::nullopt;
    }
    // Escape is handled before the arrow search, so it never reaches targetForArrow even when the
    // target list is empty.
    if (key == keys::Escape) {
        if (!leave) return std::nullopt;
        return centreOf(*leave);
    }
    // The index refers to the vector handed in, so it is read back from the same targets list,
    // e.g. index 2 gives the centre of targets[2].
    const auto index = targetForArrow(targets, pointer, key);
    if (!index) return std::nullopt;
    return centreOf(targets[*index]);
}

// In any mode other than recollection the answer is false without asking the recollection screen.
bool EngineActivities::recollectionSceneAt(Point p) {
    return engine_.run.ScreenMode == screen_mode::kRecollection && engine_.recollection.sceneLitAt(p);
}
// Same mode guard as recollectionSceneAt: outside the recollection screen no drag key is
// translated.
std::optional<Point> EngineActivities::recollectionDragKey(int key, Point p) {
    if (engine_.run.ScreenMode != screen_mode::kRecollection) return std::nullopt;
    return engine_.recollection.dragKey(key, p);
}

// The pointer position is not passed on; GalleryMouseDown only learns which button was pressed.
void EngineActivities::galleryMouseDown(MouseButton b, Point) { engine_.gallery.GalleryMouseDown(b); }
void EngineActivities::galleryMouseMove(Point p) { engine_.gallery.GalleryMouseMove(p); }

// Every origin except kPlay counts as a replay, so both recollection and gallery replays report
// true here.
bool EngineActivities::replayRunning() { return engine_.run.ReplayOrigin != replay_origin::kPlay; }
bool EngineActivities::sceneSkipShown() { return engine_.recollection.sceneSkipShown(); }
// "シーンスキップ": the next scene of the recollection playlist, or its menu.
void EngineActivities::endReplayedScene() {
    // Only a recollection replay is ended; during a gallery replay or normal play the call does
    // nothing.
    if (engine_.run.ReplayOrigin == replay_origin::kRecollection)
        engine_.recollection.EndRecollectionReplay();
}
// Leaves a replay for the screen it was started from; in normal play (kPlay) neither branch runs
// and nothing happens.
void EngineActivities::returnToSceneSelection() {
    // A recollection playlist is dropped and its menu comes back.
    if (engine_.run.ReplayOrigin == replay_origin::kRecollection) {
        engine_.recollection.returnToMenu();
        return;
    }
    // The menu has stopped the voice and the effects already.
    if (engine_.run.ReplayOrigin == replay_origin::kGallery) engine_.gallery.EndGalleryReplay();
}

// PENDING(map): neither a choice nor the map leaves a target label for the click hook yet.
void EngineActivities::jumpToPendingTarget() {}
bool EngineActivities::bgAnimActive() { return engine_.bgAnim.bgAnimActive(); }

} // namespace veskar
