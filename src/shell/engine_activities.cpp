// Where input's routes arrive. Screens that are not built yet take their
// events here and do nothing: each is marked with the one placeholder of its
// area.

#include "shell/engine_activities.h"

#include "shell/engine.h"

namespace veskar {

bool EngineActivities::simpleScreenShown() { return false; }        // PENDING(settings screens)
void EngineActivities::SimpleScreenMouseDown(MouseButton, Point) {} // PENDING(settings screens)
void EngineActivities::SimpleScreenMouseMove(Point) {}              // PENDING(settings screens)
void EngineActivities::SimpleScreenMouseUp(Point) {}                // PENDING(settings screens)
void EngineActivities::OpenSettings() {}                            // PENDING(settings screens)

void EngineActivities::askConfirm(int) {}                      // PENDING(confirmations)
void EngineActivities::confirmMouseDown(MouseButton, Point) {} // PENDING(confirmations)
void EngineActivities::confirmMouseMove(Point) {}              // PENDING(confirmations)
void EngineActivities::returnToTitle() {}                      // PENDING(confirmations)

void EngineActivities::OpenTextLog() {}                        // PENDING(backlog)
void EngineActivities::CloseTextLog() {}                       // PENDING(backlog)
void EngineActivities::TextLogMouseDown(MouseButton, Point) {} // PENDING(backlog)
void EngineActivities::TextLogMouseMove(Point) {}              // PENDING(backlog)
void EngineActivities::TextLogMouseUp(Point) {}                // PENDING(backlog)
void EngineActivities::TextLogWheel(int) {}                    // PENDING(backlog)

void EngineActivities::OpenPageRecall() {}    // PENDING(backlog)
void EngineActivities::PageRecallStep(int) {} // PENDING(backlog)
void EngineActivities::ClosePageRecall() {}   // PENDING(backlog)

void EngineActivities::DrawQuickBar(int) {}                   // PENDING(quick-button bar)
void EngineActivities::QuickBarHover(Point) {}                // PENDING(quick-button bar)
bool EngineActivities::QuickBarClick(Point) { return false; } // PENDING(quick-button bar)
void EngineActivities::QuickBarRelease() {}                   // PENDING(quick-button bar)
void EngineActivities::QuickBarKey(int) {}                    // PENDING(quick-button bar)
void EngineActivities::QuickBarLeave() {}                     // PENDING(quick-button bar)

void EngineActivities::openSaveLoadList(int) {} // PENDING(saves)
void EngineActivities::quickSave() {}           // PENDING(saves)

void EngineActivities::mapMouseDown(MouseButton, Point) {}          // PENDING(map)
void EngineActivities::mapMouseMove(Point) {}                       // PENDING(map)
void EngineActivities::staffRollMouseDown(MouseButton, Point) {}    // PENDING(staff rolls)
void EngineActivities::galleryMouseDown(MouseButton, Point) {}      // PENDING(gallery)
void EngineActivities::galleryMouseMove(Point) {}                   // PENDING(gallery)
void EngineActivities::recollectionMouseDown(MouseButton, Point) {} // PENDING(recollection)
void EngineActivities::recollectionMouseMove(Point) {}              // PENDING(recollection)
void EngineActivities::recollectionMouseUp(Point) {}                // PENDING(recollection)
void EngineActivities::selectionTreeMouseMove(Point) {}             // PENDING(selection tree)

bool EngineActivities::replayRunning() { return false; } // PENDING(gallery, recollection)
void EngineActivities::endReplayedScene() {}             // PENDING(recollection)
void EngineActivities::returnToSceneSelection() {}       // PENDING(gallery)

void EngineActivities::jumpToPendingTarget() {}         // PENDING(map)
bool EngineActivities::bgAnimActive() { return false; } // PENDING(effects)

} // namespace veskar
