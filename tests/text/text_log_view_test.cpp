// The text log view: how far the wheel, the arrows and the thumb scroll it,
// the voice icons that play their voice again, and opening and closing.

#include <gtest/gtest.h>

#include "script/registers.h"
#include "support/look_back_game.h"

namespace veskar {
namespace {

using test::LookBackGame;

// The log of the story: "@V001", "ナギ", page 1, "", page 2 in two lines, "",
// "@V002", "ナギ", page 3, "", then two lines per extra page (a page's end
// closes an empty line after the text line's own).
constexpr int kStoryLines = 11;

// A game stopped after 121 completed log lines: the view scrolls 92 back.
struct LogOf121 {
    LogOf121() : g(55) {
        g.throughWaits(3 + 55);
        EXPECT_EQ(g.engine().backlog.LogLineCount, kStoryLines + 2 * 55);
        EXPECT_TRUE(g.engine().textLog.OpenTextLog());
    }
    TextLogView& log() { return g.engine().textLog; }
    LookBackGame g;
};

TEST(TextLog, TheWheelAndTheArrowsScrollWithinTheLog) {
    LogOf121 t;
    TextLogView& log = t.log();
    struct Step {
        const char* what;
        int delta;    // wheel; 0 for a click
        Point click;  // left click when delta is 0
        int expected; // LogScroll after it
    } steps[] = {
        {"a wheel notch away from the player: 4 lines back", 120, {}, 4},
        {"the up arrow: 2 lines back", 0, {690, 15}, 6},
        {"the down arrow: 2 lines forward", 0, {700, 570}, 4},
        {"towards the player", -120, {}, 0},
        {"never below the newest lines", -120, {}, 0},
        {"the top of the track: the oldest lines", 0, {690, 30}, 92},
        {"never beyond the oldest lines", 120, {}, 92},
        {"the bottom of the track: the newest lines", 0, {690, 563}, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.delta != 0)
            log.TextLogWheel(s.delta);
        else
            log.TextLogMouseDown(MouseButton::Left, s.click);
        log.TextLogMouseUp(s.click);
        EXPECT_EQ(log.LogScroll, s.expected);
    }
}

TEST(TextLog, DraggingTheThumbFollowsThePointer) {
    LogOf121 t;
    TextLogView& log = t.log();
    log.TextLogMouseDown(MouseButton::Left, {690, 300});
    EXPECT_EQ(log.LogScroll, 92 * (514 - 270) / 514);
    log.TextLogMouseMove({690, 40});
    EXPECT_EQ(log.LogScroll, 92) << "v = 0 while dragging";
    log.TextLogMouseMove({690, 554});
    EXPECT_EQ(log.LogScroll, 0);
    log.TextLogMouseMove({690, 590});
    EXPECT_EQ(log.LogScroll, 0);
    log.TextLogMouseUp({690, 590});
    log.TextLogMouseMove({690, 40});
    EXPECT_EQ(log.LogScroll, 0) << "the drag ended with the button";
}

TEST(TextLog, AVoiceIconPlaysItsVoiceButNotOnTheTopRow) {
    LogOf121 t;
    TextLogView& log = t.log();
    Engine& e = t.g.engine();
    // "@V002" is line 7: on the top row at 121 - 29 - 7 = 85 lines back.
    log.LogScroll = 85;
    log.DrawTextLog();
    e.sound.ReleaseAllSlots();
    log.TextLogMouseDown(MouseButton::Left, {100, 15});
    EXPECT_FALSE(t.g.headless().audio.hasBuffer(0)) << "the marker on the top row shows no icon";
    log.LogScroll = 86;
    log.DrawTextLog();
    log.TextLogMouseDown(MouseButton::Left, {100, 10 + 19 + 5});
    EXPECT_EQ(t.g.headless().audio.bufferBytes(0), test::kVoiceTwoBytes);
    e.sound.ReleaseAllSlots();
    log.TextLogMouseDown(MouseButton::Left, {100, 10 + 2 * 19 + 5});
    EXPECT_FALSE(t.g.headless().audio.hasBuffer(0)) << "a text row plays nothing";
}

TEST(TextLog, ClosesWithTheRightButtonAndGivesTheScreenBack) {
    LookBackGame g;
    Engine& e = g.engine();
    g.throughWaits(3);
    const Picture before = e.pictures.nextScreen;
    ASSERT_TRUE(e.textLog.OpenTextLog());
    EXPECT_TRUE(e.run.BacklogOpen);
    EXPECT_NE(e.pictures.nextScreen, before);
    EXPECT_FALSE(e.textLog.OpenTextLog()) << "already open";

    // Fewer than 30 lines: nothing to scroll.
    e.textLog.TextLogWheel(120);
    e.textLog.TextLogMouseDown(MouseButton::Left, {690, 15});
    EXPECT_EQ(e.textLog.LogScroll, 0);

    e.textLog.TextLogMouseDown(MouseButton::Right, {400, 300});
    EXPECT_FALSE(e.run.BacklogOpen);
    EXPECT_EQ(e.pictures.nextScreen, before);
    EXPECT_EQ(g.display(), before);
}

TEST(TextLog, IsRefusedWhenHidingIsForbiddenOrAnotherViewIsUp) {
    LookBackGame g;
    Engine& e = g.engine();
    g.throughWaits(3);
    e.vars.S(reg::kSavingAllowed) = 0;
    EXPECT_FALSE(e.textLog.OpenTextLog());
    EXPECT_FALSE(e.run.BacklogOpen);
    e.vars.S(reg::kSavingAllowed) = 1;
    ASSERT_TRUE(e.pageRecall.OpenPageRecall());
    EXPECT_FALSE(e.textLog.OpenTextLog()) << "the page recall owns the screen";
}

} // namespace
} // namespace veskar
