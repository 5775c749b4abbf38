// Where the player's clicks, keys and the wheel go, state by state: each case
// sets the engine up, delivers one event and checks what it reached. Screens
// that other subsystems own are a recording fake here.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "script/registers.h"
#include "shell/activities.h"
#include "support/headless_rig.h"

namespace veskar {
namespace {
using test::HeadlessRig;

// Formats a point as "x,y" so recorded calls and pointer positions compare as plain strings.
std::string pointText(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
// Any button other than Left or Right prints as "middle".
const char* buttonText(MouseButton b) {
    return b == MouseButton::Left ? "left" : b == MouseButton::Right ? "right" : "middle";
}

// Fake screens: each routed call appends a string to calls, and each question the engine asks is
// answered from the public flags that a case sets in its given step. DrawQuickBar, QuickBarHover
// and QuickBarLeave record nothing, so redraws and hovers never show up in the expected lists.
class RecordingActivities : public Activities {
public:
    // Cases compare the whole vector, so a call that is missing, extra or out of order fails the
    // case.
    std::vector<std::string> calls;
    bool simpleScreen = false;
    // Returned from QuickBarClick. True means the quick bar claims the click, and the cases then
    // show the page wait left in place.
    bool quickBarTakesClicks = false;
    bool bgAnim = false;
    bool replay = false;
    bool sceneSkip = false;
    // Returned by every key-target question the fake answers. Empty means the key gives the
    // pointer nowhere to go.
    std::optional<Point> keyTarget;
    bool sceneUnderPointer = false;
    bool dragKeyTaken = false;
    // Read only when dragKeyTaken is true. If it is empty, recollectionDragKey returns the pointer
    // it was given.
    std::optional<Point> dragKeyPointer; // where a taken drag key puts the pointer

    void note(std::string call) { calls.push_back(std::move(call)); }
    bool simpleScreenShown() override { return simpleScreen; }
    void SimpleScreenMouseDown(MouseButton b, Point p) override {
        note(std::string("SimpleScreenMouseDown ") + buttonText(b) + " " + pointText(p));
    }
    void SimpleScreenMouseMove(Point p) override { note("SimpleScreenMouseMove " + pointText(p)); }
    void SimpleScreenMouseUp(Point p) override { note("SimpleScreenMouseUp " + pointText(p)); }
    std::optional<Point> simpleScreenKeyTarget(int key, Point) override {
        note("simpleScreenKeyTarget " + std::to_string(key));
        return keyTarget;
    }
    void OpenSettings() override { note("OpenSettings"); }
    void askConfirm(int kind) override { note("askConfirm " + std::to_string(kind)); }
    void confirmMouseDown(MouseButton b, Point p) override {
        note(std::string("confirmMouseDown ") + buttonText(b) + " " + pointText(p));
    }
    void confirmMouseMove(Point p) override { note("confirmMouseMove " + pointText(p)); }
    void returnToTitle() override { note("returnToTitle"); }
    void OpenTextLog() override { note("OpenTextLog"); }
    void CloseTextLog() override { note("CloseTextLog"); }
    void TextLogMouseDown(MouseButton b, Point p) override {
        note(std::string("TextLogMouseDown ") + buttonText(b) + " " + pointText(p));
    }
    void TextLogMouseMove(Point p) override { note("TextLogMouseMove " + pointText(p)); }
    void TextLogMouseUp(Point p) override { note("TextLogMouseUp " + pointText(p)); }
    void TextLogWheel(int delta) override { note("TextLogWheel " + std::to_string(delta)); }
    std::optional<Point> textLogKeyTarget(int key, Point) override {
        note("textLogKeyTarget " + std::to_string(key));
        return keyTarget;
    }
    void OpenPageRecall() override { note("OpenPageRecall"); }
    void PageRecallStep(int direction) override { note("PageRecallStep " + std::to_string(direction)); }
    void ClosePageRecall() override { note("ClosePageRecall"); }
    void DrawQuickBar(int) override {} // redrawn everywhere; not what these cases look at
    void QuickBarHover(Point) override {}
    bool QuickBarClick(Point p) override {
        note("QuickBarClick " + pointText(p));
        return quickBarTakesClicks;
    }
    void QuickBarRelease() override { note("QuickBarRelease"); }
    void QuickBarKey(int n) override { note("QuickBarKey " + std::to_string(n)); }
    void QuickBarLeave() override {}
    void openSaveLoadList(int mode) override { note("openSaveLoadList " + std::to_string(mode)); }
    void quickSave() override { note("quickSave"); }
    void mapMouseDown(MouseButton b, Point) override { note(std::string("mapMouseDown ") + buttonText(b)); }
    void mapMouseMove(Point) override { note("mapMouseMove"); }
    void staffRollMouseDown(MouseButton, Point) override { note("staffRollMouseDown"); }
    void galleryMouseDown(MouseButton, Point) override { note("galleryMouseDown"); }
    void galleryMouseMove(Point) override { note("galleryMouseMove"); }
    void recollectionMouseDown(MouseButton, Point) override { note("recollectionMouseDown"); }
    void recollectionMouseMove(Point) override { note("recollectionMouseMove"); }
    void recollectionMouseUp(Point) override { note("recollectionMouseUp"); }
    void selectionTreeMouseMove(Point) override { note("selectionTreeMouseMove"); }
    std::optional<Point> extrasKeyTarget(int key, Point) override {
        note("extrasKeyTarget " + std::to_string(key));
        return keyTarget;
    }
    bool recollectionSceneAt(Point) override { return sceneUnderPointer; }
    // Returns nullopt unless the key is taken. A taken key returns dragKeyPointer if set, or else
    // the incoming point, so the engine always has a position to move to.
    std::optional<Point> recollectionDragKey(int key, Point p) override {
        note("recollectionDragKey " + std::to_string(key));
        if (!dragKeyTaken) return std::nullopt;
        return dragKeyPointer ? *dragKeyPointer : p;
    }
    bool replayRunning() override { return replay; }
    bool sceneSkipShown() override { return sceneSkip; }
    void endReplayedScene() override { note("endReplayedScene"); }
    void returnToSceneSelection() override { note("returnToSceneSelection"); }
    void jumpToPendingTarget() override { note("jumpToPendingTarget"); }
    bool bgAnimActive() override { return bgAnim; }
};

using Calls = std::vector<std::string>;

// One routing case. given prepares the engine and the fake, event delivers the input, calls is the
// exact record expected, and then checks engine state afterwards; by default it checks nothing.
struct RouteCase {
    const char* what;
    std::function<void(Engine&, RecordingActivities&)> given;
    std::function<void(Engine&)> event;
    Calls calls;
    std::function<void(Engine&)> then = [](Engine&) {};
};

// left builds a left mouse-down at the given point. right always presses at (10,10). press sends a
// character key press, and keyDown sends a raw key down.
const auto left = [](int x, int y) { return [=](Engine& e) { e.mouseDown(MouseButton::Left, {x, y}); }; };
const auto right = [](Engine& e) { e.mouseDown(MouseButton::Right, {10, 10}); };
const auto press = [](int c) { return [=](Engine& e) { e.keyPress(c); }; };
const auto keyDown = [](int k) { return [=](Engine& e) { e.keyDown(k); }; };
const auto nothing = [](Engine&, RecordingActivities&) {};
// Returns a reference to script register n, so cases both set and read registers through it.
int& S(Engine& e, int n) { return e.vars.S(n); }

// Every case gets a fresh rig and fake, so no state carries over between cases. StartPending and
// WindowShown are set before given runs, so a case such as the hidden-window one can override
// them.
void runCases(const std::vector<RouteCase>& cases) {
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessRig rig;
        RecordingActivities fake;
        Engine& e = rig.engine;
        // Routing reaches the fake's screens only after this call. Every check on calls depends on
        // it.
        e.input.setActivities(&fake);
        e.run.StartPending = false;
        e.run.WindowShown = true;
        c.given(e, fake);
        c.event(e);
        EXPECT_EQ(fake.calls, c.calls);
        c.then(e);
    }
}

// Cases follow the order in which a mouse-down is claimed. The click hook, the simple screen,
// effects, confirmations, Busy, the text log and the screen modes each take or drop the click
// before the page wait is reached. A left click that reaches the page releases the wait unless the
// quick bar claims it first.
TEST(InputRouting, MouseDownGoesToTheFirstActivityThatOwnsIt) {
    runCases({
        {"the click hook 66 ignores every click",
         [](Engine& e, auto&) {
             // With hook 66 no call is recorded and the pending page wait survives, so this click
             // is dropped entirely.
             S(e, reg::kClickHook) = 66;
             // ClickWaitKind 1 is a pending page wait. Finding it still 1 afterwards shows the
             // click never reached the page.
             e.run.ClickWaitKind = 1;
         },
         left(5, 5),
         {},
         [](Engine& e) { EXPECT_EQ(e.run.ClickWaitKind, 1); }},
        {"the click hook 56 returns to the title",
         [](Engine& e, auto&) {
             // A left click under hook 56 calls returnToTitle and resets the hook to 0. A right
             // click under the same hook leaves the hook at 56 and records nothing.
             S(e, reg::kClickHook) = 56;
             // A nonzero pass wait lets the then step show that returning to the title clears it
             // to 0.
             e.run.WaitPasses = 9;
         },
         left(5, 5),
         {"returnToTitle"},
         [](Engine& e) {
             EXPECT_EQ(S(e, reg::kClickHook), 0);
             EXPECT_EQ(e.run.WaitPasses, 0);
         }},
        {"the click hook 56 lets a right click through",
         [](Engine& e, auto&) { S(e, reg::kClickHook) = 56; },
         right,
         {},
         [](Engine& e) { EXPECT_EQ(S(e, reg::kClickHook), 56); }},
        {"the simple settings screen comes before an effect",
         [](Engine& e, RecordingActivities& f) {
             // Both states are active at once. The simple screen gets the click and
             // EffectInterrupt stays 0, so the simple screen is checked before the effect.
             f.simpleScreen = true;
             e.run.InEffect = true;
         },
         left(7, 8),
         {"SimpleScreenMouseDown left 7,8"},
         [](Engine& e) { EXPECT_EQ(e.run.EffectInterrupt, 0); }},
        {"a click cuts an effect short",
         [](Engine& e, auto&) { e.run.InEffect = true; },
         left(1, 1),
         {},
         [](Engine& e) { EXPECT_EQ(e.run.EffectInterrupt, 1); }},
        {"a confirmation takes the click",
         [](Engine& e, auto&) { e.run.ConfirmKind = 3; },
         left(3, 4),
         {"confirmMouseDown left 3,4"}},
        {"busy: nothing",
         [](Engine& e, auto&) {
             // While Busy, a click records nothing and the page wait stays pending.
             e.run.Busy = 1;
             e.run.ClickWaitKind = 1;
         },
         left(1, 1),
         {},
         [](Engine& e) { EXPECT_EQ(e.run.ClickWaitKind, 1); }},
        {"the text log: a right click closes it",
         [](Engine& e, auto&) { e.run.BacklogOpen = true; },
         right,
         {"CloseTextLog"}},
        {"the text log: a left click goes to it",
         [](Engine& e, auto&) { e.run.BacklogOpen = true; },
         left(2, 3),
         {"TextLogMouseDown left 2,3"}},
        {"the map",
         [](Engine& e, auto&) { e.run.ScreenMode = screen_mode::kMap; },
         right,
         {"mapMouseDown right"}},
        {"the gallery",
         [](Engine& e, auto&) { e.run.ScreenMode = screen_mode::kGallery; },
         left(1, 1),
         {"galleryMouseDown"}},
        {"the staff roll",
         [](Engine& e, auto&) { e.run.ScreenMode = screen_mode::kStaffRoll; },
         left(1, 1),
         {"staffRollMouseDown"}},
        {"the recollection",
         [](Engine& e, auto&) { e.run.ScreenMode = screen_mode::kRecollection; },
         left(1, 1),
         {"recollectionMouseDown"}},
        {"the roll takes no clicks",
         [](Engine& e, auto&) { e.run.ScreenMode = screen_mode::kRoll; },
         left(1, 1),
         {}},
        {"page recall: a right click leaves",
         [](Engine& e, auto&) { e.run.ScreenMode = screen_mode::kPageRecall; },
         right,
         {"ClosePageRecall"}},
        {"page recall: a left click goes to the quick bar",
         [](Engine& e, auto&) { e.run.ScreenMode = screen_mode::kPageRecall; },
         left(9, 9),
         {"QuickBarClick 9,9"}},
        {"a click during a pass wait only ends the wait",
         [](Engine& e, auto&) {
             // A WaitPasses of -1 is ended by the click: it becomes 0 and kWaitClicked becomes 1.
             // ClickWaitKind stays 1, so the same click does not also turn the page.
             e.run.WaitPasses = -1;
             e.run.ClickWaitKind = 1;
         },
         left(1, 1),
         {},
         [](Engine& e) {
             EXPECT_EQ(e.run.WaitPasses, 0);
             EXPECT_EQ(S(e, reg::kWaitClicked), 1);
             EXPECT_EQ(e.run.ClickWaitKind, 1);
         }},
        {"a click in skip mode ends it and goes no further",
         [](Engine& e, auto&) {
             // The click only clears SkipActive. The page wait is still pending afterwards.
             e.run.SkipActive = true;
             e.run.ClickWaitKind = 1;
         },
         left(1, 1),
         {},
         [](Engine& e) {
             EXPECT_FALSE(e.run.SkipActive);
             EXPECT_EQ(e.run.ClickWaitKind, 1);
         }},
        {"a left click releases the page wait",
         [](Engine& e, auto&) { e.run.ClickWaitKind = 1; },
         left(4, 4),
         {"QuickBarClick 4,4"},
         [](Engine& e) {
             // A click that reaches the page clears ClickWaitKind to 0 and sets ClickGuard to 5.
             EXPECT_EQ(e.run.ClickWaitKind, 0);
             EXPECT_EQ(e.run.ClickGuard, 5);
         }},
        {"the quick bar may take the click first",
         [](Engine& e, RecordingActivities& f) {
             // QuickBarClick is still recorded, but because it returns true the page wait stays 1.
             // The quick bar is therefore asked before the wait is released.
             e.run.ClickWaitKind = 1;
             f.quickBarTakesClicks = true;
         },
         left(4, 4),
         {"QuickBarClick 4,4"},
         [](Engine& e) { EXPECT_EQ(e.run.ClickWaitKind, 1); }},
    });
}

// The speed bar answers left clicks near x 780 while auto mode is on: (780,570) steps up and
// (780,430) steps down. The gauge is at y 437 and below; from level 8, a click at y 437 + 8 * 5 =
// 477 sets level 6. Stepping is bounded: plus from INT_MAX gives 16 and minus from INT_MIN gives
// 1.
TEST(InputRouting, AutoModeAndItsSpeedBar) {
    const auto autoOn = [](Engine& e, auto&) {
        S(e, reg::kAutoLevel) = 8;
        // A zero countdown keeps these cases apart from the countdown case below, where a click
        // shortens a running countdown.
        e.run.AutoCountdown = 0;
    };
    runCases({
        {"the plus button",
         autoOn,
         left(780, 570),
         {},
         [](Engine& e) {
             EXPECT_EQ(S(e, reg::kAutoLevel), 9);
             // The plus button also stores the new level as the last level, from which later
             // switch-ons start.
             EXPECT_EQ(S(e, reg::kLastAutoLevel), 9);
         }},
        {"the minus button",
         autoOn,
         left(780, 430),
         {},
         [](Engine& e) { EXPECT_EQ(S(e, reg::kAutoLevel), 7); }},
        // A script may leave any level in S026: the buttons step without overflow.
        {"the plus button over a level of INT_MAX",
         [](Engine& e, auto&) { S(e, reg::kAutoLevel) = std::numeric_limits<int>::max(); },
         left(780, 570),
         {},
         [](Engine& e) { EXPECT_EQ(S(e, reg::kAutoLevel), 16); }},
        {"the minus button under a level of INT_MIN",
         [](Engine& e, auto&) { S(e, reg::kAutoLevel) = std::numeric_limits<int>::min(); },
         left(780, 430),
         {},
         [](Engine& e) { EXPECT_EQ(S(e, reg::kAutoLevel), 1); }},
        {"the gauge",
         autoOn,
         left(800, 437 + 8 * 5),
         {},
         [](Engine& e) { EXPECT_EQ(S(e, reg::kAutoLevel), 6); }},
        {"the gap between the minus button and the gauge is an ordinary click",
         autoOn,
         left(780, 436),
         {"QuickBarClick 780,436"},
         [](Engine& e) {
             // y 436 is one pixel above the gauge's 437. The click falls through to the quick bar
             // as an ordinary click, the level stays 8, and the text is hurried.
             EXPECT_EQ(S(e, reg::kAutoLevel), 8);
             EXPECT_TRUE(e.interp.TextHurry);
         }},
        {"a left click during a countdown turns the page at the next tick",
         [](Engine& e, auto&) {
             S(e, reg::kAutoLevel) = 8;
             // With a countdown of 30 running, a left click cuts it to 1 and still reaches the
             // quick bar.
             e.run.AutoCountdown = 30;
         },
         left(100, 100),
         {"QuickBarClick 100,100"},
         [](Engine& e) { EXPECT_EQ(e.run.AutoCountdown, 1); }},
        {"a right click ends auto mode",
         autoOn,
         right,
         {},
         [](Engine& e) {
             EXPECT_EQ(S(e, reg::kAutoLevel), 0);
             // A right click during auto mode sets the level to 0 and also clears the lit state of
             // the quick bar's auto button.
             EXPECT_EQ(S(e, reg::kQuickAutoLit), 0);
         }},
        {"with the window hidden the bar is not there",
         [](Engine& e, auto&) {
             S(e, reg::kAutoLevel) = 8;
             // With the window hidden, the point that is the plus button goes to the quick bar,
             // and the level stays 8.
             e.run.WindowShown = false;
             e.run.ClickWaitKind = 1;
         },
         left(780, 570),
         {"QuickBarClick 780,570"},
         [](Engine& e) { EXPECT_EQ(S(e, reg::kAutoLevel), 8); }},
    });
}

// Ctrl and Shift start skip and auto mode, and CS_SWAP swaps them. Space switches auto mode.
// Return and z click at the pointer. In the save cases, S000 = 1 lets L open list 0 but blocks S
// and Q, S028 = 0 blocks S, and S028 = 1 lets S open list 1. The wheel's sign picks page recall's
// direction, and WHEEL_MODE 1 opens the text log instead.
TEST(InputRouting, KeysAndTheWheel) {
    runCases({
        {"Ctrl starts skip mode and ends auto mode",
         [](Engine& e, auto&) { S(e, reg::kAutoLevel) = 3; },
         keyDown(keys::Control),
         {},
         [](Engine& e) {
             EXPECT_TRUE(e.run.SkipActive);
             // Starting skip mode lights the quick bar's skip button with the value 2 and switches
             // auto mode off.
             EXPECT_EQ(S(e, reg::kQuickSkipLit), 2);
             EXPECT_EQ(S(e, reg::kAutoLevel), 0);
         }},
        {"a repeat of Ctrl switches skip mode off again",
         [](Engine& e, auto&) { e.run.SkipActive = true; },
         keyDown(keys::Control),
         {},
         [](Engine& e) { EXPECT_FALSE(e.run.SkipActive); }},
        {"releasing Ctrl ends skip mode",
         [](Engine& e, auto&) { e.run.SkipActive = true; },
         [](Engine& e) { e.keyUp(keys::Control); },
         {},
         [](Engine& e) { EXPECT_FALSE(e.run.SkipActive); }},
        {"Shift switches auto mode on at the last level",
         [](Engine& e, auto&) { S(e, reg::kLastAutoLevel) = 0; },
         keyDown(keys::Shift),
         {},
         [](Engine& e) { EXPECT_EQ(S(e, reg::kAutoLevel), 4); }},
        {"with CS_SWAP Shift skips",
         [](Engine& e, auto&) { e.settings.CS_SWAP = 1; },
         keyDown(keys::Shift),
         {},
         [](Engine& e) { EXPECT_TRUE(e.run.SkipActive); }},
        {"with CS_SWAP Ctrl switches auto mode",
         [](Engine& e, auto&) {
             // With the keys swapped, Ctrl starts auto mode at the stored level 7 and does not
             // skip.
             e.settings.CS_SWAP = 1;
             S(e, reg::kLastAutoLevel) = 7;
         },
         keyDown(keys::Control),
         {},
         [](Engine& e) {
             EXPECT_FALSE(e.run.SkipActive);
             // Shift with a stored level of 0, and Space with a stored 0 or 17, all start at 4. A
             // stored 7 is used as it is.
             EXPECT_EQ(S(e, reg::kAutoLevel), 7);
         }},
        {"Space with a stored level of 0 starts at 4",
         [](Engine& e, auto&) { S(e, reg::kLastAutoLevel) = 0; },
         press(keys::Space),
         {},
         [](Engine& e) { EXPECT_EQ(S(e, reg::kAutoLevel), 4); }},
        {"Space with a stored level of 17 starts at 4",
         [](Engine& e, auto&) { S(e, reg::kLastAutoLevel) = 17; },
         press(keys::Space),
         {},
         [](Engine& e) { EXPECT_EQ(S(e, reg::kAutoLevel), 4); }},
        {"Space switches auto mode off and keeps its level",
         [](Engine& e, auto&) { S(e, reg::kAutoLevel) = 9; },
         press(keys::Space),
         {},
         [](Engine& e) {
             EXPECT_EQ(S(e, reg::kAutoLevel), 0);
             // Switching off stores the level that was running (9) as the last level, while the
             // running level drops to 0.
             EXPECT_EQ(S(e, reg::kLastAutoLevel), 9);
         }},
        {"Return clicks where the pointer last was",
         [](Engine& e, RecordingActivities& f) {
             // Moving the pointer first gives Return a position. The click and the release both go
             // to (30,40).
             e.mouseMove({30, 40});
             f.quickBarTakesClicks = true;
         },
         press(keys::Return),
         {"QuickBarClick 30,40", "QuickBarRelease"}},
        {"z clicks too",
         [](Engine& e, auto&) { e.run.ClickWaitKind = 1; },
         press('z'),
         {"QuickBarClick 0,0", "QuickBarRelease"},
         [](Engine& e) { EXPECT_EQ(e.run.ClickWaitKind, 0); }},
        {"Return on the simple settings screen clicks it",
         [](Engine& e, RecordingActivities& f) {
             // On the simple screen, Return becomes a left down and an up at the pointer. Z with a
             // pointer that never moved uses (0,0).
             e.mouseMove({30, 40});
             f.simpleScreen = true;
         },
         press(keys::Return),
         {"SimpleScreenMouseDown left 30,40", "SimpleScreenMouseUp 30,40"}},
        {"so does Z",
         [](Engine&, RecordingActivities& f) { f.simpleScreen = true; },
         press('Z'),
         {"SimpleScreenMouseDown left 0,0", "SimpleScreenMouseUp 0,0"}},
        {"Space and W do nothing on the simple settings screen",
         [](Engine&, RecordingActivities& f) { f.simpleScreen = true; },
         [](Engine& e) {
             // Three inputs in one event. None of them records a call, auto mode stays off, the
             // screen stays in play, and skip stays off.
             e.keyPress(keys::Space);
             e.keyPress('w');
             e.keyDown(keys::Control);
         },
         {},
         [](Engine& e) {
             EXPECT_EQ(S(e, reg::kAutoLevel), 0);
             EXPECT_EQ(e.run.ScreenMode, screen_mode::kPlay);
             EXPECT_FALSE(e.run.SkipActive);
         }},
        {"with S000 = 1, L opens the load list",
         [](Engine& e, auto&) { S(e, reg::kSaveLoadRestriction) = 1; },
         press('l'),
         {"openSaveLoadList 0"}},
        {"with S000 = 1, S does nothing",
         [](Engine& e, auto&) { S(e, reg::kSaveLoadRestriction) = 1; },
         press('S'),
         {}},
        {"with S000 = 1, Q does nothing",
         [](Engine& e, auto&) { S(e, reg::kSaveLoadRestriction) = 1; },
         press('q'),
         {}},
        {"with S028 = 0, S does nothing",
         [](Engine& e, auto&) { S(e, reg::kSavingAllowed) = 0; },
         press('s'),
         {}},
        {"S opens the save list",
         [](Engine& e, auto&) { S(e, reg::kSavingAllowed) = 1; },
         press('s'),
         {"openSaveLoadList 1"}},
        {"Backspace opens the text log",
         nothing,
         press(keys::Backspace),
         {"OpenTextLog"},
         [](Engine& e) { EXPECT_EQ(S(e, reg::kQuickLogLit), 1); }},
        {"Backspace closes an open text log",
         [](Engine& e, auto&) { e.run.BacklogOpen = true; },
         press(keys::Backspace),
         {"CloseTextLog"}},
        {"keys wait while a confirmation is up",
         [](Engine& e, auto&) { e.run.ConfirmKind = 1; },
         press('l'),
         {}},
        {"C opens the settings", nothing, press('c'), {"OpenSettings"}},
        {"F3 presses the third quick-bar button", nothing, keyDown(keys::F1 + 2), {"QuickBarKey 3"}},
        {"Left looks back", nothing, keyDown(keys::Left), {"OpenPageRecall"}},
        {"Left does not look back during a background animation",
         [](Engine&, RecordingActivities& f) { f.bgAnim = true; },
         keyDown(keys::Left),
         {}},
        {"Left in page recall goes a page further back",
         [](Engine& e, auto&) { e.run.ScreenMode = screen_mode::kPageRecall; },
         keyDown(keys::Left),
         {"PageRecallStep -1"}},
        {"the wheel towards the screen looks back",
         nothing,
         [](Engine& e) { e.wheel(120, {}); },
         {"OpenPageRecall"}},
        {"or opens the text log",
         [](Engine& e, auto&) { e.settings.WHEEL_MODE = 1; },
         [](Engine& e) { e.wheel(120, {}); },
         {"OpenTextLog"}},
        {"the wheel towards the player does not", nothing, [](Engine& e) { e.wheel(-120, {}); }, {}},
        {"the wheel away from the player goes further back in page recall",
         [](Engine& e, auto&) { e.run.ScreenMode = screen_mode::kPageRecall; },
         [](Engine& e) { e.wheel(120, {}); },
         {"PageRecallStep -1"}},
        {"the wheel towards the player comes forward in page recall",
         [](Engine& e, auto&) { e.run.ScreenMode = screen_mode::kPageRecall; },
         [](Engine& e) { e.wheel(-120, {}); },
         {"PageRecallStep 1"}},
        {"the wheel scrolls an open text log",
         [](Engine& e, auto&) { e.run.BacklogOpen = true; },
         [](Engine& e) { e.wheel(-240, {}); },
         {"TextLogWheel -240"}},
    });
}

// F and Alt+Return switch between the window and full screen from any
// screen; the game sees neither, and the choice is stored as the screen mode
// the settings screens show.
TEST(InputRouting, FullScreenFromTheKeyboard) {
    // Each case starts with a pending page wait and the pointer at (30,40). Any click leaking to
    // the page would clear ClickWaitKind, and any routed call would appear in calls.
    struct Case {
        const char* what;
        std::function<void(Engine&)> given;
        std::function<void(Engine&)> event;
        int sMode;                    // afterwards
        std::vector<int> windowModes; // what the host was asked, in order
    };
    // Sends both the raw key down 'F' and the character press 'f', as a keyboard delivers them.
    // Neither may reach the game.
    const auto fKey = [](Engine& e) {
        e.keyDown('F');
        e.keyPress('f');
    };
    // Starts in full screen, so the host is first asked for mode 1 before the toggle asks for 0.
    const auto fullScreen = [](Engine& e) {
        e.settings.SMode = 1;
        e.enterFullScreen();
    };
    const Case cases[] = {
        {"F goes full screen", [](Engine&) {}, fKey, 1, {1}},
        {"F comes back to the window", fullScreen, fKey, 0, {1, 0}},
        {"Alt+Return goes full screen", [](Engine&) {}, [](Engine& e) { e.toggleFullScreen(); }, 1, {1}},
        {"Alt+Return comes back", fullScreen, [](Engine& e) { e.toggleFullScreen(); }, 0, {1, 0}},
        {"the corner window goes full screen",
         [](Engine& e) {
             // Starts in the corner window (SMode 2). F asks the host for 1 after the 2 from
             // start-up, and stores 1.
             e.settings.SMode = 2;
             e.enterFullScreen();
         },
         fKey,
         1,
         {2, 1}},
        {"F over the text log", [](Engine& e) { e.run.BacklogOpen = true; }, fKey, 1, {1}},
        {"F over a confirmation leaves the question up",
         [](Engine& e) { e.run.ConfirmKind = 1; },
         fKey,
         1,
         {1}},
        {"not inside a blocking loop", [](Engine& e) { e.run.Busy = true; }, fKey, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessRig rig;
        RecordingActivities fake;
        Engine& e = rig.engine;
        e.input.setActivities(&fake);
        // A settings section on the rig's store, so the stored SMode can be read back after the
        // toggle.
        e.settingsSection = std::make_unique<SettingsSection>(rig.store, "Software\\Test", "routing");
        e.run.StartPending = false;
        e.run.WindowShown = true;
        e.run.ClickWaitKind = 1;
        e.mouseMove({30, 40});
        c.given(e);
        // Read after given, so the check shows that the toggle left any question open as it was.
        const int confirm = e.run.ConfirmKind;
        c.event(e);
        // gtest evaluates the streamed message only when the check fails, so front() is called
        // only when calls is not empty.
        EXPECT_TRUE(fake.calls.empty()) << fake.calls.front();
        EXPECT_EQ(e.run.ClickWaitKind, 1); // no click reached the page
        EXPECT_EQ(e.run.ConfirmKind, confirm);
        EXPECT_EQ(e.settings.SMode, c.sMode);
        // Expected FullScreenState follows the expected SMode: 1 only when the stored mode is 1,
        // otherwise 0.
        EXPECT_EQ(e.run.FullScreenState, c.sMode == 1 ? 1 : 0);
        EXPECT_EQ(rig.host.screenModes(), c.windowModes);
        // The Busy case asks the host nothing, so the stored value is read back only where the
        // host was asked for a mode.
        if (!c.windowModes.empty()) {
            // The default -1 makes a missing key fail rather than read as 0.
            EXPECT_EQ(e.settingsSection->readInt("SMode", -1), c.sMode);
        }
    }
}

// The keys stand in for the mouse where it was made for: the yes/no band and
// the extras' screens; Escape backs out as a right click does.
TEST(InputRouting, KeysInPlaceOfTheMouse) {
    // Builds a given step that only sets the screen mode.
    const auto on = [](int mode) {
        return [=](Engine& e, RecordingActivities&) { e.run.ScreenMode = mode; };
    };
    runCases({
        {"an arrow on the yes/no band points at the other answer",
         [](Engine& e, auto&) { e.run.ConfirmKind = 3; },
         keyDown(keys::Right),
         {"confirmMouseMove 335,208"}},
        {"from yes to no",
         [](Engine& e, auto&) {
             e.run.ConfirmKind = 3;
             // Moving the pointer itself records a confirmMouseMove at (340,200). Left then moves
             // to (420,208), while Right from (0,0) went to (335,208).
             e.mouseMove({340, 200});
         },
         keyDown(keys::Left),
         {"confirmMouseMove 340,200", "confirmMouseMove 420,208"}},
        {"Return on the band takes the answer under the pointer",
         [](Engine& e, auto&) { e.run.ConfirmKind = 3; },
         press(keys::Return),
         {"confirmMouseDown left 0,0"}},
        {"Escape on the band answers as a right click does",
         [](Engine& e, auto&) { e.run.ConfirmKind = 1; },
         press(keys::Escape),
         {"confirmMouseDown right 0,0"}},
        {"Escape closes the text log",
         [](Engine& e, auto&) { e.run.BacklogOpen = true; },
         press(keys::Escape),
         {"CloseTextLog"}},
        {"Escape closes page recall", on(screen_mode::kPageRecall), press(keys::Escape), {"ClosePageRecall"}},
        {"Up in the text log moves the pointer to the row the log says",
         [](Engine& e, RecordingActivities& f) {
             e.run.BacklogOpen = true;
             // Up reaches the log as key 38, and the returned row becomes a TextLogMouseMove to
             // it.
             f.keyTarget = Point{207, 561};
         },
         keyDown(keys::Up),
         {"textLogKeyTarget 38", "TextLogMouseMove 207,561"}},
        {"Return in the text log clicks the row under the pointer",
         [](Engine& e, auto&) { e.run.BacklogOpen = true; },
         press(keys::Return),
         {"TextLogMouseDown left 0,0", "TextLogMouseUp 0,0"}},
        {"an arrow on the settings screen moves the pointer where the screen says",
         [](Engine&, RecordingActivities& f) {
             f.simpleScreen = true;
             // Right reaches the screen as 39, and the engine moves the pointer to the point the
             // screen returns.
             f.keyTarget = Point{375, 140};
         },
         keyDown(keys::Right),
         {"simpleScreenKeyTarget 39", "SimpleScreenMouseMove 375,140"}},
        {"Escape on the settings screen clicks its way back to the game",
         [](Engine&, RecordingActivities& f) {
             f.simpleScreen = true;
             // Escape (27) moves to the point the screen returns and then clicks there with a down
             // and an up.
             f.keyTarget = Point{685, 560};
         },
         press(keys::Escape),
         {"simpleScreenKeyTarget 27", "SimpleScreenMouseMove 685,560", "SimpleScreenMouseDown left 685,560",
          "SimpleScreenMouseUp 685,560"}},
        {"Escape shows the hidden window",
         on(screen_mode::kWindowHidden),
         press(keys::Escape),
         {"QuickBarRelease"},
         [](Engine& e) { EXPECT_EQ(e.run.ScreenMode, screen_mode::kPlay); }},
        {"an arrow on the map moves the pointer where the map says",
         [](Engine& e, RecordingActivities& f) {
             e.run.ScreenMode = screen_mode::kMap;
             // Down reaches the map as 40. The engine's own pointer moves to (400,200), and the
             // map sees a move.
             f.keyTarget = Point{400, 200};
         },
         keyDown(keys::Down),
         {"extrasKeyTarget 40", "mapMouseMove"},
         [](Engine& e) { EXPECT_EQ(pointText(e.input.pointerPosition()), "400,200"); }},
        {"with nowhere to go the pointer stays",
         on(screen_mode::kGallery),
         keyDown(keys::Right),
         {"extrasKeyTarget 39"},
         [](Engine& e) { EXPECT_EQ(pointText(e.input.pointerPosition()), "0,0"); }},
        {"an arrow in play is left to play", nothing, keyDown(keys::Down), {}},
        {"Escape leaves the map by its way out",
         [](Engine& e, RecordingActivities& f) {
             e.run.ScreenMode = screen_mode::kMap;
             // Escape moves to the map's target and then sends a left down. No up is recorded.
             f.keyTarget = Point{90, 565};
         },
         press(keys::Escape),
         {"extrasKeyTarget 27", "mapMouseMove", "mapMouseDown left"}},
        {"Escape on a picture of the gallery is a right click",
         on(screen_mode::kGallery),
         press(keys::Escape),
         {"extrasKeyTarget 27", "galleryMouseDown"}},
        {"Return on a recollection scene is a double click",
         [](Engine& e, RecordingActivities& f) {
             e.run.ScreenMode = screen_mode::kRecollection;
             // With a scene under the pointer, Return (13) becomes two down/up pairs. Without one,
             // the next case shows a single pair.
             f.sceneUnderPointer = true;
         },
         press(keys::Return),
         {"recollectionDragKey 13", "recollectionMouseDown", "recollectionMouseUp", "recollectionMouseDown",
          "recollectionMouseUp"}},
        {"Return elsewhere on the recollection menu is one click",
         on(screen_mode::kRecollection),
         press(keys::Return),
         {"recollectionDragKey 13", "recollectionMouseDown", "recollectionMouseUp"}},
        {"Space picks up a recollection scene, and nothing else happens",
         [](Engine& e, RecordingActivities& f) {
             e.run.ScreenMode = screen_mode::kRecollection;
             // When the drag key is taken, only the key and a move are recorded. Space is passed
             // as 32 and does not start auto mode.
             f.dragKeyTaken = true;
         },
         press(keys::Space),
         {"recollectionDragKey 32", "recollectionMouseMove"},
         [](Engine& e) { EXPECT_EQ(S(e, reg::kAutoLevel), 0); }},
        {"Z drops a held scene as Return does",
         [](Engine& e, RecordingActivities& f) {
             e.run.ScreenMode = screen_mode::kRecollection;
             // 'z' reaches the recollection menu as 13, the same code as Return.
             f.dragKeyTaken = true;
         },
         press('z'),
         {"recollectionDragKey 13", "recollectionMouseMove"}},
        {"Escape puts a held scene back instead of leaving the menu",
         [](Engine& e, RecordingActivities& f) {
             e.run.ScreenMode = screen_mode::kRecollection;
             f.dragKeyTaken = true;
             // The drag key takes Escape, so no extrasKeyTarget is asked and keyTarget goes
             // unused. Only the move is recorded.
             f.keyTarget = Point{760, 16};
         },
         press(keys::Escape),
         {"recollectionDragKey 27", "recollectionMouseMove"}},
        {"a scene dropped by the keys takes the pointer back to it",
         [](Engine& e, RecordingActivities& f) {
             e.run.ScreenMode = screen_mode::kRecollection;
             f.dragKeyTaken = true;
             // The pointer lands on dragKeyPointer rather than staying where the key was pressed.
             f.dragKeyPointer = Point{108, 177};
         },
         press(keys::Return),
         {"recollectionDragKey 13", "recollectionMouseMove"},
         [](Engine& e) { EXPECT_EQ(pointText(e.input.pointerPosition()), "108,177"); }},
        {"Escape with nothing held leaves the recollection menu",
         [](Engine& e, RecordingActivities& f) {
             e.run.ScreenMode = screen_mode::kRecollection;
             // The untaken drag key is asked first, then the extras target. The move, down and up
             // then go to (760,16).
             f.keyTarget = Point{760, 16};
         },
         press(keys::Escape),
         {"recollectionDragKey 27", "extrasKeyTarget 27", "recollectionMouseMove", "recollectionMouseDown",
          "recollectionMouseUp"}},
        {"Space elsewhere than on the recollection menu drags nothing",
         on(screen_mode::kGallery),
         press(keys::Space),
         {}},
        {"keys wait while the screen is busy",
         [](Engine& e, RecordingActivities& f) {
             e.run.ScreenMode = screen_mode::kMap;
             // Busy stops the key before any screen is asked, even though a target is set.
             e.run.Busy = 1;
             f.keyTarget = Point{90, 565};
         },
         press(keys::Escape),
         {}},
    });
}

// RC_MODE chooses the right-click action: 1 hides the window, 2 skips, and 3 starts auto mode, at
// 5 from a stored 0, where Shift started at 4. Tab as a key down acts as a right click with no
// call recorded. 'x' as a press also records a QuickBarRelease.
TEST(InputRouting, RightClickActionBySetting) {
    runCases({
        {"RC_MODE 1 hides the window",
         [](Engine& e, auto&) {
             e.settings.RC_MODE = 1;
             S(e, reg::kSavingAllowed) = 1;
         },
         right,
         {},
         [](Engine& e) { EXPECT_EQ(e.run.ScreenMode, screen_mode::kWindowHidden); }},
        {"RC_MODE 2 skips",
         [](Engine& e, auto&) { e.settings.RC_MODE = 2; },
         right,
         {},
         [](Engine& e) { EXPECT_TRUE(e.run.SkipActive); }},
        {"RC_MODE 3 switches auto mode on",
         [](Engine& e, auto&) {
             e.settings.RC_MODE = 3;
             S(e, reg::kLastAutoLevel) = 0;
         },
         right,
         {},
         [](Engine& e) { EXPECT_EQ(S(e, reg::kAutoLevel), 5); }},
        {"Tab acts as a right click",
         [](Engine& e, auto&) { e.settings.RC_MODE = 2; },
         keyDown(keys::Tab),
         {},
         [](Engine& e) { EXPECT_TRUE(e.run.SkipActive); }},
        {"X acts as a right click",
         [](Engine& e, auto&) { e.settings.RC_MODE = 2; },
         press('x'),
         {"QuickBarRelease"},
         [](Engine& e) { EXPECT_TRUE(e.run.SkipActive); }},
    });
}

TEST(InputRouting, TheContextMenuOpensAndASecondRightClickClosesIt) {
    // The host answers a menu with a scripted pick that carries the value 5000. Until the clock is
    // advanced to 5000, a shown menu gets no pick.
    HeadlessOptions options;
    options.input.menuPicks.push_back({5000, "スキップ"});
    HeadlessRig rig({}, options);
    Engine& e = rig.engine;
    RecordingActivities fake;
    e.input.setActivities(&fake);
    // StartPending is left at the rig's default here, unlike in runCases.
    e.run.WindowShown = true;

    e.mouseDown(MouseButton::Right, {100, 100});
    EXPECT_TRUE(e.input.MenuShown) << "no pick yet: the menu stays open";
    EXPECT_EQ(rig.host.menusShown(), 1);
    // A second right click while the menu is open only closes it. menusShown stays at 1 and skip
    // stays off.
    e.mouseDown(MouseButton::Right, {100, 100});
    EXPECT_FALSE(e.input.MenuShown);
    EXPECT_EQ(rig.host.menusShown(), 1) << "the second right click only closes the menu";
    EXPECT_FALSE(e.run.SkipActive);

    // With the clock at the pick's 5000, the next right click shows a second menu and the pick
    // takes effect.
    rig.host.clock().advanceTo(5000);
    e.mouseDown(MouseButton::Right, {100, 100});
    EXPECT_EQ(rig.host.menusShown(), 2);
    EXPECT_TRUE(e.run.SkipActive) << "the pick chose skip";
}

// The tool strip's menu offers "シーンスキップ" only while a playlist has a
// scene after the one replayed, and "シーン選択に戻る" during every replay.
TEST(InputRouting, TheSceneItemsOfTheToolMenuFollowTheReplay) {
    struct Case {
        const char* what;
        bool replay, sceneSkip;
        const char* pick;
        std::vector<std::string> calls;
        // Size of the list toolMenuItems returns: 2 without a replay, 3 during a replay, and 4
        // when scene skip is also offered.
        int menuItems;
    };
    const Case cases[] = {
        {"no replay", false, false, "シーンスキップ", {}, 2},
        {"the last scene of a playlist", true, false, "シーンスキップ", {}, 3},
        {"a scene with one after it", true, true, "シーンスキップ", {"endReplayedScene"}, 4},
        {"back to the scene selection", true, true, "シーン選択に戻る", {"returnToSceneSelection"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessOptions options;
        options.input.menuPicks.push_back({0, c.pick});
        HeadlessRig rig({}, options);
        RecordingActivities fake;
        fake.replay = c.replay;
        fake.sceneSkip = c.sceneSkip;
        rig.engine.input.setActivities(&fake);
        std::vector<ToolItem> shown;
        EXPECT_EQ(static_cast<int>(toolMenuItems(c.replay, c.sceneSkip, shown).size()), c.menuItems);
        // The scripted pick is used here. The scene-skip label calls endReplayedScene only when
        // scene skip is shown, and without a replay neither scene label records a call.
        rig.engine.toolQuit();
        EXPECT_EQ(fake.calls, c.calls);
    }
}

// S000 = 1 leaves only loading. S000 = 2 and 3 allow neither save nor load, and S028 = 0 blocks
// saving. A background animation turns off every command in the table. The lock turns off save,
// load and config and hides the strip, but the log menu stays available. A replay turns off save
// and load but keeps config and the log.
TEST(CommandAvailability, FollowsTheLockTheRestrictionsBackgroundAnimationsAndReplays) {
    struct Case {
        const char* what;
        bool locked;
        int s000, s028;
        bool bgAnim, replay;
        bool save, load, config, menuLog, menuQuickSave, menuQuickLoad;
    };
    const Case cases[] = {
        {"all allowed", false, 0, 1, false, false, true, true, true, true, true, true},
        {"loading only", false, 1, 1, false, false, false, true, true, true, false, true},
        {"neither", false, 2, 1, false, false, false, false, true, true, false, false},
        {"start-up value", false, 3, 1, false, false, false, false, true, true, false, false},
        {"S028 forbids saving", false, 0, 0, false, false, false, true, true, true, false, true},
        {"a background animation", false, 0, 1, true, false, false, false, false, false, false, false},
        {"locked", true, 0, 1, false, false, false, false, false, true, false, false},
        {"a replayed scene", false, 0, 1, false, true, false, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CommandAvailability a =
            computeCommandAvailability({}, c.locked, c.s000, c.s028, c.bgAnim, c.replay);
        EXPECT_EQ(a.strip.save, c.save);
        EXPECT_EQ(a.menuSave, c.save);
        EXPECT_EQ(a.strip.load, c.load);
        EXPECT_EQ(a.menuLoad, c.load);
        EXPECT_EQ(a.strip.config, c.config);
        EXPECT_EQ(a.menuLog, c.menuLog);
        EXPECT_EQ(a.menuQuickSave, c.menuQuickSave);
        EXPECT_EQ(a.menuQuickLoad, c.menuQuickLoad);
        // Save editing follows the load column in every case.
        EXPECT_EQ(a.saveEdit, c.load);
        // The strip is shown exactly when the lock is off.
        EXPECT_EQ(a.strip.strip, !c.locked);
    }
}

// Plain register assignments reach the host's tool strip with no other call. Values outside 0 to 3
// change nothing: after S000 = 1, assigning 4 leaves save off and load on.
TEST(CommandAvailability, ScriptChangesReachTheToolStrip) {
    HeadlessRig rig;
    // S028 is assigned first, so the S000=0 check sees saving allowed.
    rig.engine.vars.runAssignment("S028=1");
    rig.engine.vars.runAssignment("S000=0");
    EXPECT_TRUE(rig.host.toolStrip().save);
    rig.engine.vars.runAssignment("S000=2");
    EXPECT_FALSE(rig.host.toolStrip().save);
    EXPECT_FALSE(rig.host.toolStrip().load);

    // A value beyond 0 to 3 leaves the save and load commands as they were.
    for (const char* value : {"S000=7", "S000=-1"}) {
        SCOPED_TRACE(value);
        rig.engine.vars.runAssignment(value);
        EXPECT_FALSE(rig.host.toolStrip().save);
        EXPECT_FALSE(rig.host.toolStrip().load);
    }
    rig.engine.vars.runAssignment("S000=1");
    rig.engine.vars.runAssignment("S000=4");
    EXPECT_FALSE(rig.host.toolStrip().save);
    EXPECT_TRUE(rig.host.toolStrip().load);
}

} // namespace
} // namespace veskar
