// The quick-button bar: the function-key table and its refusals, what the
// pointer lights and what a click does, the gauge of the auto level, buttons
// hidden by the script, and the bar drawn from the sheets' rows by state.

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "script/registers.h"
#include "support/look_back_game.h"

namespace veskar {
namespace {

using test::LookBackGame;

// Button centres lie 20 across and 14 down inside each button. The column buttons start at 722,421
// and step down in 30-pixel rows, so the offsets 0, 30, 90 and 120 pick the log, save, skip and
// auto rows.
constexpr Point kLogButton{722 + 20, 421 + 14};
constexpr Point kSaveButton{722 + 20, 421 + 30 + 14};
constexpr Point kSkipButton{722 + 20, 421 + 90 + 14};
constexpr Point kAutoButton{722 + 20, 421 + 120 + 14};
// The window button is placed from its own origin rather than from the column's, so it moves
// independently of the column constants above.
constexpr Point kWindowButton{40 + 629 + 20, 440 + 7 + 14};
// A point on no button, used to clear the hovered kind between checks.
constexpr Point kNowhere{300, 200};

// A game at the end of its third page, the bar on screen.
struct BarGame {
    // The defaults give the standard window width and no extra pages. Tests that need a page after
    // the third pass extraPages, and the wide-window test passes a width.
    explicit BarGame(int windowWidth = test::kLookBackWindowW, int extraPages = 0)
        : g(extraPages, nullptr, windowWidth) {
        g.throughWaits(3);
    }
    Engine& e() { return g.engine(); }
    QuickBar& bar() { return g.engine().quickBar; }
    // Button kinds are numbered from 1, so kind k's state register is kQuickButtons + k - 1. For
    // example, kind 1 reads kQuickButtons itself.
    int state(int kind) { return e().vars.S(reg::kQuickButtons + kind - 1); }
    LookBackGame g;
};

// F1 to F12 map in order onto the twelve kinds. Keys 0 and 13 check that both ends of the range
// fall out to kQuickNone.
TEST(QuickBar, FunctionKeysRunTheTwelveActions) {
    const int expected[] = {kQuickSettings, kQuickLoadList,   kQuickSaveList, kQuickLog,
                            kQuickSkip,     kQuickFaster,     kQuickAuto,     kQuickSlower,
                            kQuickLoad,     kQuickHideWindow, kQuickRecall,   kQuickSave};
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(quickKindOfKey(n), expected[n - 1]) << "F" << n;
    EXPECT_EQ(quickKindOfKey(0), kQuickNone);
    EXPECT_EQ(quickKindOfKey(13), kQuickNone);
}

// The cases show the restriction values at work. Restriction 1 refuses F12 and F3 but lets the F9
// quick load through. Restriction 2 refuses F9, and 3 refuses F2. F6 is handled at level 10 but
// not at 11, and F8 is refused at levels 0 and 12.
TEST(QuickBar, FunctionKeysHonourTheSaveAndAutoRestrictions) {
    struct Case {
        const char* what;
        int key, restriction, savingAllowed, autoLevel;
        bool handled;
    } cases[] = {
        {"F12 quick save", 12, 0, 1, 0, true},
        {"F12 with loading only", 12, 1, 1, 0, false},
        {"F12 with saving forbidden", 12, 0, 0, 0, false},
        {"F3 save list with loading only", 3, 1, 1, 0, false},
        {"F9 quick load with loading only", 9, 1, 1, 0, true},
        {"F9 with neither", 9, 2, 1, 0, false},
        {"F2 load list with neither", 2, 3, 1, 0, false},
        {"F6 faster at level 10", 6, 0, 1, 10, true},
        {"F6 at level 11", 6, 0, 1, 11, false},
        {"F8 slower at level 0 (auto off)", 8, 0, 1, 0, false},
        {"F8 at level 12", 8, 0, 1, 12, false},
    };
    // One game serves every case. F6 at level 10 changes the level, so each case writes all three
    // registers it depends on before pressing its key.
    BarGame t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.e().vars.S(reg::kSaveLoadRestriction) = c.restriction;
        t.e().vars.S(reg::kSavingAllowed) = c.savingAllowed;
        t.e().vars.S(reg::kAutoLevel) = c.autoLevel;
        EXPECT_EQ(t.bar().QuickBarKey(c.key), c.handled);
    }
}

// F8 raises the level number by one, and F6 lowers it. Starting from 2, the first F6 gives 1 and
// the second leaves it at 1.
TEST(QuickBar, AutoSpeedKeysStepTheLevelWithinItsRange) {
    BarGame t;
    auto& level = t.e().vars.S(reg::kAutoLevel);
    level = 10;
    t.bar().QuickBarKey(8);
    EXPECT_EQ(level, 11) << "F8: one level slower";
    level = 2;
    t.bar().QuickBarKey(6);
    t.bar().QuickBarKey(6);
    EXPECT_EQ(level, 1) << "F6: faster, but not below 1";
}

// Hovering records the kind in lastQuickKind and sets that button's state register to 1. Moving
// onto another button returns the old one to 0.
TEST(QuickBar, ThePointerLightsTheButtonUnderIt) {
    BarGame t;
    t.bar().QuickBarHover(kLogButton);
    EXPECT_EQ(t.bar().lastQuickKind, kQuickLog);
    EXPECT_EQ(t.state(kQuickLog), 1);
    t.bar().QuickBarHover(kWindowButton);
    EXPECT_EQ(t.bar().lastQuickKind, kQuickHideWindow);
    EXPECT_EQ(t.state(kQuickLog), 0);
    EXPECT_EQ(t.state(kQuickHideWindow), 1);
    t.bar().QuickBarHover(kNowhere);
    EXPECT_EQ(t.bar().lastQuickKind, kQuickNone);

    // Skipping may not start in a passage not read before when only read text is skipped.
    t.e().interp.alreadyRead = false;
    t.e().settings.Seen = 1;
    t.bar().QuickBarHover(kSkipButton);
    EXPECT_EQ(t.bar().lastQuickKind, kQuickNone);
    // Seen back at 0 alone is enough for skip to be taken, although alreadyRead is still false.
    t.e().settings.Seen = 0;
    t.bar().QuickBarHover(kSkipButton);
    EXPECT_EQ(t.bar().lastQuickKind, kQuickSkip);

    // Unseen buttons take nothing.
    t.e().run.WindowShown = false;
    // With the window not shown, even the log button, taken earlier in this test, gives
    // kQuickNone.
    t.bar().QuickBarHover(kLogButton);
    EXPECT_EQ(t.bar().lastQuickKind, kQuickNone);
}

// A replayed scene is no game to save, whatever its script allows.
TEST(QuickBar, SavingIsRefusedDuringAReplayedScene) {
    // Restriction 0 first shows that save can be taken. Hovering kNowhere clears the kind, so the
    // second save hover is judged afresh under the gallery replay, while the log stays available.
    BarGame t;
    t.e().vars.S(reg::kSaveLoadRestriction) = 0;
    t.bar().QuickBarHover(kSaveButton);
    EXPECT_EQ(t.bar().lastQuickKind, kQuickSave);
    t.bar().QuickBarHover(kNowhere);
    t.e().run.ReplayOrigin = replay_origin::kGallery;
    t.bar().QuickBarHover(kSaveButton);
    EXPECT_EQ(t.bar().lastQuickKind, kQuickNone);
    t.bar().QuickBarHover(kLogButton);
    EXPECT_EQ(t.bar().lastQuickKind, kQuickLog);
}

// A skip click makes the skip state 2 while skipping. A second click ends skipping and returns the
// state to 0.
TEST(QuickBar, ClicksToggleSkipAndAutoAndOpenTheLog) {
    BarGame t;
    auto& vars = t.e().vars;
    t.e().interp.alreadyRead = true;
    EXPECT_TRUE(t.bar().QuickBarClick(kSkipButton));
    EXPECT_TRUE(t.e().run.SkipActive);
    EXPECT_EQ(vars.S(reg::kQuickSkipLit), 2);
    EXPECT_TRUE(t.bar().QuickBarClick(kSkipButton));
    EXPECT_FALSE(t.e().run.SkipActive);
    EXPECT_EQ(vars.S(reg::kQuickSkipLit), 0);

    vars.S(reg::kLastAutoLevel) = 17; // out of range: auto comes back at 4
    EXPECT_TRUE(t.bar().QuickBarClick(kAutoButton));
    EXPECT_EQ(vars.S(reg::kAutoLevel), 4);
    EXPECT_EQ(vars.S(reg::kQuickAutoLit), 2);
    // With a level set, a click on auto turns auto off and keeps the level, here 7, in
    // kLastAutoLevel for the next click to bring back.
    vars.S(reg::kAutoLevel) = 7;
    EXPECT_TRUE(t.bar().QuickBarClick(kAutoButton));
    EXPECT_EQ(vars.S(reg::kAutoLevel), 0);
    EXPECT_EQ(vars.S(reg::kLastAutoLevel), 7);

    // A click on no button is not handled.
    EXPECT_FALSE(t.bar().QuickBarClick(kNowhere));
    vars.S(reg::kAutoLevel) = 3;
    EXPECT_TRUE(t.bar().QuickBarClick(kLogButton));
    EXPECT_TRUE(t.e().run.BacklogOpen);
    EXPECT_EQ(vars.S(reg::kAutoLevel), 0) << "the log ends auto mode";
    // The display is snapshotted with the log open. Drawing the bar with auto level 5 must leave
    // every pixel of it unchanged.
    const Picture log = t.g.display();
    vars.S(reg::kAutoLevel) = 5;
    t.bar().DrawQuickBar(1);
    EXPECT_EQ(t.g.display(), log) << "no bar over the log";
}

// The game starts at the end of its third page. One click anywhere gives RecallDepth 3, and a
// further click leaves it there.
TEST(QuickBar, InThePageRecallEveryClickGoesOnePageBack) {
    BarGame t;
    ASSERT_TRUE(t.e().pageRecall.OpenPageRecall());
    EXPECT_TRUE(t.bar().QuickBarClick(kNowhere));
    EXPECT_EQ(t.e().pageRecall.RecallDepth, 3);
    EXPECT_TRUE(t.bar().QuickBarClick(kLogButton));
    EXPECT_EQ(t.e().pageRecall.RecallDepth, 3) << "no page before the first";
}

// Both a pressed state (2) and a lit state (1) go to 0 on release.
TEST(QuickBar, MouseUpLightsPressedButtonsDown) {
    BarGame t;
    auto& vars = t.e().vars;
    vars.S(reg::kQuickSaveLit) = 2;
    vars.S(reg::kQuickLogLit) = 1;
    t.bar().QuickBarRelease();
    EXPECT_EQ(vars.S(reg::kQuickSaveLit), 0);
    EXPECT_EQ(vars.S(reg::kQuickLogLit), 0);
}

// The pixel a sheet row gives over `under`, as the bar blends it (mask 230).
Colour blended(Colour under, Colour face) {
    const auto ch = [](Colour c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
    const auto one = [&](int shift) {
        return std::min(255, ch(under, shift) * (255 - 230) / 256 + ch(face, shift) * 230 / 256);
    };
    return makeColour(one(0), one(8), one(16));
}

// For states 0, 1 and 2, the display must show the scene blended with that state's face, and
// nextScreen must hold the same pixel. State 8 leaves the plain scene pixel, and any hover resets
// it to 0.
TEST(QuickBar, ButtonsShowTheirStateAndAScriptCanHideThem) {
    BarGame t;
    const Picture& screen = t.g.display();
    const Picture& scene = t.e().pictures.sceneBuffer;
    const Point at{722 + 20, 421 + 30 + 4}; // the save button, above its marks
    const auto showsFace = [&](Colour face) {
        return screen.pixel(at.x, at.y) == blended(scene.pixel(at.x, at.y), face);
    };
    auto& save = t.e().vars.S(reg::kQuickSaveLit);
    const struct {
        int state;
        Colour face;
    } looks[] = {{0, makeColour(60, 80, 120)}, {1, makeColour(90, 150, 220)}, {2, makeColour(250, 200, 60)}};
    for (const auto& look : looks) {
        save = look.state;
        t.bar().DrawQuickBar(1);
        EXPECT_TRUE(showsFace(look.face)) << "state " << look.state;
        EXPECT_EQ(t.e().pictures.nextScreen.pixel(at.x, at.y), screen.pixel(at.x, at.y));
    }
    save = 8;
    t.bar().DrawQuickBar(1);
    EXPECT_EQ(screen.pixel(at.x, at.y), scene.pixel(at.x, at.y)) << "hidden: the scene shows";
    t.bar().QuickBarHover(kNowhere);
    EXPECT_EQ(save, 0) << "the next movement of the pointer shows it again";
}

// The highest lit segment moves down 8 pixels per level: 20 + (level − 1) × 8. This gives 20 at
// level 1, 76 at level 8 and 140 at level 16. The row 8 above each top must be dark, and the auto
// state is 2 for each level.
TEST(QuickBar, TheGaugeShowsSeventeenSegmentsLessTheLevel) {
    BarGame t;
    const Picture& screen = t.g.display();
    const Colour segment = makeColour(80, 230, 120);
    const auto lit = [&](int y) { return screen.pixel(770 + 10, 420 + y + 2) == segment; };
    struct Case {
        int level;
        int topSegmentY; // the highest segment's top within the gauge
    } cases[] = {{1, 20}, {8, 76}, {16, 140}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        t.e().vars.S(reg::kAutoLevel) = c.level;
        t.bar().DrawQuickBar(1);
        EXPECT_TRUE(lit(140));
        EXPECT_TRUE(lit(c.topSegmentY));
        EXPECT_FALSE(lit(c.topSegmentY - 8));
        EXPECT_EQ(t.e().vars.S(reg::kQuickAutoLit), 2);
    }
    t.e().vars.S(reg::kAutoLevel) = -2000000000; // a script's wild value: the gauge, full
    t.bar().DrawQuickBar(1);
    EXPECT_TRUE(lit(4));
    // Level 0 removes the gauge, including its bottom segment, and returns the auto state to 0.
    t.e().vars.S(reg::kAutoLevel) = 0;
    t.bar().DrawQuickBar(1);
    EXPECT_FALSE(lit(140)) << "auto mode off: no gauge";
    EXPECT_EQ(t.e().vars.S(reg::kQuickAutoLit), 0);
}

// The column and the gauge as the display shows them.
Picture barArea(const Picture& screen) {
    Picture area(800 - 722, 600 - 420);
    area.copyFrom(screen, 722, 420, area.width(), area.height(), 0, 0);
    return area;
}

// A page turn redraws only the window; the bar beside it stays, also where
// a wide window reaches under it.
TEST(QuickBar, TheColumnAndTheGaugeStayThroughPageTurns) {
    // The standard width and 760, the wide window, are both checked. The whole bar area must be
    // identical after a click and the wait that follows.
    for (const int width : {test::kLookBackWindowW, 760}) {
        SCOPED_TRACE(width);
        BarGame t(width, 1); // the next page stands in the same scene
        t.e().vars.S(reg::kAutoLevel) = 5;
        t.bar().DrawQuickBar(1);
        const Picture before = barArea(t.g.display());
        t.g.click();
        t.g.toWait();
        EXPECT_TRUE(barArea(t.g.display()) == before);
    }
}

// Holding Control starts skipping and marks the skip button pressed (2), which changes its pixel.
// Releasing Control ends skipping and restores both the state and the pixel.
TEST(QuickBar, ReleasingCtrlPutsTheSkipButtonOut) {
    BarGame t;
    const Picture& screen = t.g.display();
    const Point at{722 + 20, 421 + 90 + 4}; // the skip button, above its marks
    // Taken before any key is pressed, so this is the unlit look.
    const Colour plain = screen.pixel(at.x, at.y);
    t.e().keyDown(keys::Control);
    EXPECT_TRUE(t.e().run.SkipActive);
    EXPECT_EQ(t.state(kQuickSkip), 2);
    EXPECT_NE(screen.pixel(at.x, at.y), plain) << "lit while skipping";
    t.e().keyUp(keys::Control);
    EXPECT_FALSE(t.e().run.SkipActive);
    EXPECT_EQ(t.state(kQuickSkip), 0);
    EXPECT_EQ(screen.pixel(at.x, at.y), plain);
}

// In the full-screen text mode the whole screen is darkened under the text;
// the bar stands on that, and the hidden window's own button is not drawn.
TEST(QuickBar, InTheFullScreenTextModeTheBarStandsOnTheDarkenedScreen) {
    // The mode is set and the game clicked through to the next wait before kFullScreenText is
    // asserted to be 1. The three points are then compared with DarkenedScreen.
    BarGame t;
    t.e().window.SetTextMode(1);
    t.g.click();
    t.g.toWait();
    ASSERT_EQ(t.e().vars.S(reg::kFullScreenText), 1);
    const Picture& screen = t.g.display();
    const Picture& dark = t.e().window.DarkenedScreen;
    const auto darkened = [&](Point p) { return screen.pixel(p.x, p.y) == dark.pixel(p.x, p.y); };
    EXPECT_TRUE(darkened({770 + 12, 420 + 60})) << "where the gauge stands when auto mode is on";
    EXPECT_TRUE(darkened({722, 421})) << "the column's masked corner";
    EXPECT_TRUE(darkened(kWindowButton)) << "no window button without the window";
    // Even with the window button's state set to 1, a redraw leaves its place darkened.
    t.e().vars.S(reg::kQuickWindowLit) = 1;
    t.bar().DrawQuickBar(1);
    EXPECT_TRUE(darkened(kWindowButton));
}

} // namespace
} // namespace veskar
