// The confirmation band, the timed notice and the return to the title, on
// the headless host's virtual clock.

#include <gtest/gtest.h>

#include "save/saves_rig.h"
#include "screens/screens.h"
#include "script/registers.h"

namespace veskar {
namespace {
using test::ScriptRig;

// From the hover test, the yes zone takes x from 300 to at least 369 and y from 194 through 223.
// kOverYes lies inside it and kElsewhere outside.
constexpr Point kOverYes{320, 200};
constexpr Point kElsewhere{600, 400};

// The game steps to a click wait, then nextScreen is filled with flat grey 200 and copied. This
// gives the band's darkening known numbers and gives a no answer a picture to restore.
struct ConfirmRig {
    ScriptRig rig;
    // Members initialise in declaration order, so rig exists before startSavesGame is given it.
    Engine& engine = test::startSavesGame(rig);
    Picture before;

    ConfirmRig() {
        rig.stepUntilClickWait();
        engine.pictures.nextScreen.fill(makeColour(200, 200, 200));
        before = engine.pictures.nextScreen;
    }
};

// Each band row scales the grey by its own factor. The edge row gives 200 × 255 / 256 = 199, the
// next row 200 × 243 / 256 = 189, and the middle 200 × 63 / 256 = 49.
TEST(Confirm, TheBandDarkensTheScreenAndANoAnswerPutsItBack) {
    ConfirmRig r;
    auto& engine = r.engine;
    engine.screens.askConfirm(confirm_kind::kTitle);
    EXPECT_EQ(engine.run.ConfirmKind, confirm_kind::kTitle);
    EXPECT_TRUE(engine.run.CommandsLocked);
    const Picture& screen = engine.pictures.nextScreen;
    EXPECT_EQ(screen.pixel(5, 149), makeColour(200, 200, 200)) << "above the band";
    EXPECT_EQ(screen.pixel(5, 150), makeColour(199, 199, 199)) << "its edge row: 255/256";
    EXPECT_EQ(screen.pixel(5, 151), makeColour(189, 189, 189)) << "243/256";
    EXPECT_EQ(screen.pixel(5, 190), makeColour(49, 49, 49)) << "its middle: 63/256";
    EXPECT_EQ(screen.pixel(5, 237), makeColour(199, 199, 199)) << "the bottom edge row";
    EXPECT_EQ(r.rig.host().windowPicture().pixel(5, 190), makeColour(49, 49, 49)) << "shown at once";

    struct Case {
        const char* what;
        Point pointer;
        MouseButton button;
    } noAnswers[] = {
        {"a left click away from yes", kElsewhere, MouseButton::Left},
        {"a right click over yes", kOverYes, MouseButton::Right},
    };
    // Each case opens a fresh confirmation, then moves and presses. A left click off yes and a
    // right click on yes both answer no: the kind is cleared, commands are unlocked and the grey
    // copy is back.
    for (const auto& c : noAnswers) {
        SCOPED_TRACE(c.what);
        engine.screens.askConfirm(confirm_kind::kTitle);
        engine.screens.confirmMouseMove(c.pointer);
        engine.screens.confirmMouseDown(c.button, c.pointer);
        EXPECT_EQ(engine.run.ConfirmKind, 0);
        EXPECT_FALSE(engine.run.CommandsLocked);
        EXPECT_EQ(engine.pictures.nextScreen, r.before) << "the screen is as it was";
        EXPECT_EQ(engine.interp.state().currentScript, "main") << "nothing was done";
    }
}

// The pairs straddle the zone's edges one pixel apart: 299/300 across and 193/194 and 223/224
// down.
TEST(Confirm, HoverFollowsTheYesZone) {
    ConfirmRig r;
    auto& screens = r.engine.screens;
    screens.askConfirm(confirm_kind::kQuickLoad);
    struct Case {
        Point at;
        bool yes;
    } moves[] = {{kOverYes, true},    {{299, 200}, false}, {{369, 223}, true},
                 {{369, 224}, false}, {{300, 194}, true},  {{300, 193}, false}};
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << m.at.x << "," << m.at.y);
        screens.confirmMouseMove(m.at);
        EXPECT_EQ(screens.ConfirmYes, m.yes);
    }
}

// The quick save is made first, then one page is turned so readPos differs. Yes must restore the
// saved readPos.
TEST(Confirm, YesToQuickLoadGoesBackToTheQuickSave) {
    ConfirmRig r;
    auto& engine = r.engine;
    engine.saves.quickSave();
    const auto savedAt = engine.interp.state().readPos;
    test::nextPage(r.rig);
    ASSERT_NE(engine.interp.state().readPos, savedAt);

    engine.screens.askConfirm(confirm_kind::kQuickLoad);
    engine.screens.confirmMouseMove(kOverYes);
    engine.screens.confirmMouseDown(MouseButton::Left, kOverYes);
    EXPECT_EQ(engine.run.ConfirmKind, 0);
    EXPECT_EQ(engine.interp.state().readPos, savedAt);
}

// Before the question, the play is put one call deep with music 3, choice mode 1 and an orange
// text colour. Yes must clear each of these and load STITLE from position 0.
TEST(Title, YesToTheTitleResetsThePlayAndStartsSTITLE) {
    ConfirmRig r;
    auto& engine = r.engine;
    test::nextPage(r.rig); // one call deep, a page waiting
    ASSERT_EQ(engine.interp.state().callDepth, 1);
    engine.music.PlayMusicNumber(3);
    engine.run.ChoiceMode = 1;
    engine.vars.S(reg::kTextColour) = static_cast<int>(makeColour(255, 128, 0)); // the last speaker's
    engine.screens.askConfirm(confirm_kind::kTitle);
    engine.screens.confirmMouseMove(kOverYes);
    engine.screens.confirmMouseDown(MouseButton::Left, kOverYes);

    const auto& st = engine.interp.state();
    EXPECT_EQ(st.callDepth, 0);
    EXPECT_EQ(st.currentScript, "STITLE");
    EXPECT_EQ(st.loadedScript, "STITLE");
    EXPECT_EQ(st.readPos, 0);
    EXPECT_EQ(engine.run.ClickWaitKind, 0);
    EXPECT_EQ(engine.run.ChoiceMode, 0);
    EXPECT_EQ(engine.run.ConfirmKind, 0);
    EXPECT_EQ(engine.vars.S(3), 0) << "no music asked for";
    EXPECT_EQ(engine.vars.S(reg::kTextColour), 0xFFFFFF) << "the title's text in white";
    r.rig.stepUntilClickWait();
    // After stepping to the title's first wait, the trace names the title screen.
    EXPECT_NE(r.rig.trace().find("title screen"), std::string::npos);
}

// For each hold, the run must last from hold + 640 ms (16 frames of 20 ms each way) up to hold +
// 700 ms. For a hold of 500, that is 1140 to 1200 ticks.
TEST(Notice, FadesInHoldsAndFadesOutOnTheFrameClockThenLeavesTheWindowAsItWas) {
    ScriptRig rig;
    auto& engine = test::startSavesGame(rig);
    Picture& window = rig.host().windowPicture();
    window.fill(makeColour(100, 150, 200));
    const Picture before = window;
    struct Case {
        int hold;
    } cases[] = {{500}, {300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hold);
        const std::uint32_t start = rig.host().clock().tickCount();
        engine.screens.showNotice(test::sjis("セーブしました"), c.hold);
        const std::uint32_t took = rig.host().clock().tickCount() - start;
        // Sixteen 20 ms frames in, the hold, sixteen frames out.
        EXPECT_GE(took, static_cast<std::uint32_t>(c.hold + 2 * 16 * 20));
        EXPECT_LE(took, static_cast<std::uint32_t>(c.hold + 2 * 17 * 20 + 20));
        // After each notice the window matches the copy taken before the first one.
        EXPECT_EQ(window, before);
        EXPECT_FALSE(engine.run.CommandsLocked);
    }
}

} // namespace
} // namespace veskar
