// The geometry of the in-game configuration screen: which area a point
// falls in, where each volume knob stands, and which volume a pointer
// position on a bar gives.

#include <gtest/gtest.h>

#include "shell/simple_screen_layout.h"

namespace veskar {
namespace {

GameDefinition layout() {
    GameDefinition d;
    d.CFG_WM_WIN = {{300, 120, 450, 160}};
    d.CFG_WM_FULL = {{470, 120, 620, 160}};
    d.CFG_GM_NORMAL = {{300, 180, 450, 220}};
    d.CFG_CLOSE = {{420, 540, 590, 580}};
    d.CFG_DETAIL = {{610, 540, 760, 580}};
    // Overlaps bar 2 on purpose: the buttons are tested before the bars.
    d.CFG_VOL_CVTEST = {{600, 410, 760, 438}};
    d.CFG_VOL_BAR[0] = 320;
    d.CFG_VOL_BAR[1] = 28;
    const int corners[4][2] = {{300, 370}, {300, 410}, {300, 450}, {300, 490}};
    for (int i = 0; i < 4; ++i) {
        d.CFG_VOL[i][0] = corners[i][0];
        d.CFG_VOL[i][1] = corners[i][1];
    }
    return d;
}

TEST(SimpleScreenLayout, AreasIncludeTheirTopLeftAndExcludeTheirBottomRight) {
    const GameDefinition d = layout();
    const struct {
        Point p;
        int area;
    } cases[] = {
        {{300, 120}, kAreaWindowed},   {{449, 159}, kAreaWindowed},       {{450, 120}, kAreaNone},
        {{300, 160}, kAreaNone},       {{470, 159}, kAreaFullScreen},     {{310, 200}, kAreaGraphicsNormal},
        {{420, 540}, kAreaDialog},     {{760, 579}, kAreaNone},           {{759, 579}, kAreaClose},
        {{300, 370}, kAreaVolumeBar1}, {{619, 397}, kAreaVolumeBar1},     {{620, 380}, kAreaNone},
        {{300, 398}, kAreaNone},       {{599, 420}, kAreaVolumeBar1 + 1}, {{600, 420}, kAreaVoiceTest},
        {{619, 437}, kAreaVoiceTest},  {{400, 477}, kAreaVolumeBar1 + 2}, {{400, 517}, kAreaVolumeBar1 + 3},
        {{0, 0}, kAreaNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(simpleAreaAt(d, c.p), c.area) << c.p.x << "," << c.p.y;
}

TEST(SimpleScreenLayout, VolumeFromThePointerAcrossABar) {
    const GameDefinition d = layout();
    const int half = 24; // a 48-pixel knob picture: quarter-knob margins of 12
    const struct {
        int x;
        int volume;
    } cases[] = {
        {0, -3000},   {299, -3000}, {312, -3000}, // up to a quarter knob past the left edge
        {313, -2990}, {460, -1500},               // (d - 12) * 3000 / 296 - 3000
        {607, -11},   {608, 0},     {700, 0},     // a quarter knob before the right end and past it
    };
    for (const auto& c : cases)
        for (int bar = 1; bar <= 4; ++bar)
            EXPECT_EQ(volumeAtPointer(d, half, bar, c.x), c.volume) << "x " << c.x << " bar " << bar;
}

TEST(SimpleScreenLayout, KnobPositionFollowsTheVolume) {
    const GameDefinition d = layout();
    EXPECT_EQ(knobX(d, 24, 1, -3000), 300);
    EXPECT_EQ(knobX(d, 24, 2, -1500), 300 + 148);
    EXPECT_EQ(knobX(d, 24, 3, 0), 300 + 296);
    // A knob shown at a volume and read back from its centre gives about that volume.
    for (int v = -3000; v <= 0; v += 250) {
        const int centre = knobX(d, 24, 4, v) + 12;
        EXPECT_NEAR(volumeAtPointer(d, 24, 4, centre), v, 11) << v;
    }
}

TEST(SimpleScreenLayout, ABarNoWiderThanItsKnobHasOnlyItsEnds) {
    GameDefinition d = layout();
    d.CFG_VOL_BAR[0] = 24; // exactly the knob: no room to travel, no division by zero
    EXPECT_EQ(volumeAtPointer(d, 24, 1, 300), -3000);
    EXPECT_EQ(volumeAtPointer(d, 24, 1, 305), -3000);
    EXPECT_EQ(volumeAtPointer(d, 24, 1, 313), 0);
    d.CFG_VOL_BAR[0] = 10; // narrower than the knob
    for (int x = 290; x < 320; ++x) {
        const int v = volumeAtPointer(d, 24, 1, x);
        EXPECT_TRUE(v == -3000 || v == 0) << x;
    }
}

} // namespace
} // namespace veskar
