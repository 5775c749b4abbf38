// Effects against what the window shows over virtual time: flashes, tints,
// negatives and shakes of the `effect` definition, masked `efxanim` frames,
// background animations, the blinking symbol and sliding sprites; and the
// readers of their arguments.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/bounded_numbers.h"
#include "effect_rig.h"
#include "graphics/background_animation_args.h"
#include "graphics/effect_definition.h"
#include "graphics/split_fields.h"
#include "script/command_table.h"
#include "script/registers.h"

namespace veskar {
namespace {

using test::EffectRig;
using test::kGrey;
using test::packedSolid;

// --- Readers ---------------------------------------------------------------

TEST(EffectDefinition, SectionsBecomeSteps) {
    using K = EffectKind;
    const Colour white = makeColour(255, 255, 255);
    struct Case {
        std::string definition;
        std::vector<EffectStep> steps;
    };
    const Case cases[] = {
        {":X\nS,30,4,0,-4,0,4,0\n", {{K::Shake, 4, 0, 30}, {K::Shake, -4, 0, 30}, {K::Shake, 4, 0, 30}}},
        {":x\nF000,50,F,50\n", {{K::Fill, 0, 0, 50}, {K::Show, 0, 0, 50}}},
        {":X\nfggg8,100\n", {{K::Tint, static_cast<std::int32_t>(white), 128, 100}}},
        {":X\nFGGGG,10\n", {{K::Tint, static_cast<std::int32_t>(white), 255, 10}}},
        {":X\nN,40,40,40\n", {{K::Negative, 0, 0, 40}, {K::Show, 0, 0, 40}, {K::Negative, 0, 0, 40}}},
        // Codes of another length only wait; a non-F code ends the items.
        {":X\nF,10,FAB,20,Q,30\n", {{K::Show, 0, 0, 10}, {K::Wait, 0, 0, 20}}},
        // Other sections and line types are left alone; empty lines skipped.
        {":A\nF,1\n:X\n\n;note\nS,5,1,2\n:B\nF,9\n", {{K::Shake, 1, 2, 5}}},
        {std::string(":X\0F,7\0", 8), {{K::Show, 0, 0, 7}}},
    };
    for (const Case& c : cases) {
        const auto section = parseEffectSection(c.definition, "X");
        ASSERT_TRUE(section.has_value()) << c.definition << section.error();
        EXPECT_TRUE(section->found);
        EXPECT_EQ(section->steps, c.steps) << c.definition;
    }
    const auto missing = parseEffectSection(":A\nF,1\n", "X");
    ASSERT_TRUE(missing.has_value());
    EXPECT_FALSE(missing->found);
}

TEST(EffectDefinition, BadSectionsAreRefusedWithTheLine) {
    std::string tooMany = ":X\n";
    for (int i = 0; i < 101; ++i)
        tooMany += "N,1,1\n";
    const std::pair<std::string, std::string> cases[] = {
        {":X\nF,abc\n", "line 2: 'ABC' is not a number"},
        {":X\n\nS,10,4,x\n", "line 3: 'X' is not a number"},
        {":X\nN,-5\n", "outside 0"},
        {":X\nF,999999\n", "outside 0"},
        {tooMany, "more than 200 steps"},
    };
    for (const auto& [definition, message] : cases) {
        const auto section = parseEffectSection(definition, "x");
        ASSERT_FALSE(section.has_value()) << definition;
        EXPECT_NE(section.error().find(message), std::string::npos) << section.error();
        EXPECT_EQ(section.error().find('\n'), std::string::npos);
    }
}

TEST(SplitFields, FieldsAndTheirNumbers) {
    struct Case {
        std::string text;
        std::vector<std::string> fields;
        std::vector<int> values;
    };
    const Case cases[] = {
        {"B01,600,0,30", {"B01", "600", "0", "30"}, {-99999, 600, 0, 30}},
        {"sw: 10, -4 ,abc", {"sw", "10", "-4 ", "abc"}, {-99999, 10, -4, -99999}},
        {"", {}, {}},
        {"x,,", {"x", "", ""}, {-99999, -99999, -99999}},
        {"00x", {"00x"}, {0}},
        {std::string(40, 'a'), {std::string(31, 'a')}, {-99999}},
    };
    for (const Case& c : cases) {
        const auto list = SplitFields(c.text);
        ASSERT_TRUE(list.has_value());
        ASSERT_EQ(list->count, static_cast<int>(c.fields.size())) << c.text;
        for (int i = 0; i < list->count; ++i) {
            EXPECT_EQ(list->field(i), c.fields[static_cast<std::size_t>(i)]) << c.text;
            EXPECT_EQ(list->number(i), c.values[static_cast<std::size_t>(i)]) << c.text;
        }
        EXPECT_EQ(list->number(list->count), kNoFieldValue);
    }
    std::string many = "1";
    for (int i = 0; i < 32; ++i)
        many += ",1";
    EXPECT_FALSE(SplitFields(many).has_value());
}

TEST(BackgroundAnimationArgs, Forms) {
    struct Case {
        std::string argument;
        BgAnimForm form;
        int period;
        std::vector<std::string> names;
        std::vector<int> sequence;
        bool oneShot;
    };
    const Case cases[] = {
        {"10,A01,A02,A03", BgAnimForm::Pictures, 10, {"A01", "A02", "A03"}, {}, false},
        {"10,a01,A02,#0101", BgAnimForm::Pictures, 10, {"A01", "A02"}, {0, 1, 0, 1}, false},
        {"10,A01,A02,A03,>012", BgAnimForm::Pictures, 10, {"A01", "A02", "A03"}, {0, 1, 2}, true},
        // "B" is frame 11; frames the animation lacks are skipped.
        {"5,A,B,C,D,E,F,G,H,I,J,K,L,#B9Z",
         BgAnimForm::Pictures,
         5,
         {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"},
         {11, 9},
         false},
        {"0,A01", BgAnimForm::Pictures, 1, {"A01"}, {}, false},
        {"10", BgAnimForm::Nothing, 1, {}, {}, false},
        {"end", BgAnimForm::End, 1, {}, {}, false},
        {"RELEASE", BgAnimForm::Release, 1, {}, {}, false},
    };
    for (const Case& c : cases) {
        const BgAnimArgs args = parseBgAnimArgs(c.argument);
        EXPECT_EQ(args.form, c.form) << c.argument;
        EXPECT_EQ(args.period, c.period) << c.argument;
        EXPECT_EQ(args.names, c.names) << c.argument;
        EXPECT_EQ(args.sequence, c.sequence) << c.argument;
        EXPECT_EQ(args.oneShot, c.oneShot) << c.argument;
    }
    const BgAnimArgs ofs = parseBgAnimArgs("OFS,4,0,0,0,128,-3,4,#0110");
    EXPECT_EQ(ofs.form, BgAnimForm::Offsets);
    EXPECT_EQ(ofs.period, 4);
    ASSERT_EQ(ofs.shifts.size(), 2u);
    EXPECT_EQ(ofs.shifts[1].weight, 128);
    EXPECT_EQ(ofs.shifts[1].x, -3);
    EXPECT_EQ(ofs.shifts[1].y, 4);
    EXPECT_EQ(ofs.sequence, (std::vector<int>{0, 1, 1, 0}));
}

// --- Playing -----------------------------------------------------------------

TEST(Effect, FlashesTintsAndNegativesOnTheFrameTimer) {
    EffectRig rig(":FLASH\nF000,50,F,50\n:TINT\nFGGG8,100\n:NEG\nN,40,40,40\n");
    auto& host = rig.host;
    const std::uint32_t t0 = rig.now();
    rig.engine->effects.effect("flash");
    EXPECT_EQ(host.at(t0), makeColour(0, 0, 0));
    EXPECT_EQ(host.at(t0 + 49), makeColour(0, 0, 0));
    EXPECT_EQ(host.at(t0 + 50), kGrey);
    EXPECT_EQ(rig.now(), t0 + 100);

    const std::uint32_t t1 = rig.now();
    rig.engine->effects.effect("TINT");
    // Half-way between the grey and white: (255 * 128 + v * 128) / 256.
    EXPECT_EQ(host.at(t1), makeColour((255 + 100) / 2, (255 + 120) / 2, (255 + 140) / 2));
    EXPECT_EQ(host.at(rig.now()), kGrey);

    const std::uint32_t t2 = rig.now();
    rig.engine->effects.effect("NEG");
    const Colour negative = makeColour(155, 135, 115);
    EXPECT_EQ(host.at(t2 + 10), negative);
    EXPECT_EQ(host.at(t2 + 50), kGrey);
    EXPECT_EQ(host.at(t2 + 90), negative);
    EXPECT_EQ(host.at(rig.now()), kGrey);
    EXPECT_EQ(rig.now(), t2 + 120);
}

TEST(Effect, AShakeMovesTheWindowAndPutsItBack) {
    EffectRig rig(":SHAKE\nS,30,4,0,-4,0,4,2\n");
    rig.host.setWindowPosition({100, 50});
    const auto before = rig.host.positions().size();
    rig.engine->effects.effect("shake");
    const std::vector<Point> moved(rig.host.positions().begin() + static_cast<long>(before),
                                   rig.host.positions().end());
    EXPECT_EQ(moved, (std::vector<Point>{{104, 50}, {96, 50}, {104, 52}, {100, 50}}));
}

// A window placed by a stored Left and Top at the ends of int: the shake
// offsets are added without overflow and the window goes back where it was.
TEST(Effect, AShakeOfAWindowAtTheEndsOfIntStaysInRange) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    const struct {
        Point origin;
        std::vector<Point> moved;
    } cases[] = {
        {{kMax - 2, kMax},
         {{kCoordinateLimit, kCoordinateLimit},
          {kCoordinateLimit, kCoordinateLimit},
          {kCoordinateLimit, kCoordinateLimit},
          {kMax - 2, kMax}}},
        {{kMin + 1, kMin},
         {{-kCoordinateLimit, -kCoordinateLimit},
          {-kCoordinateLimit, -kCoordinateLimit},
          {-kCoordinateLimit, -kCoordinateLimit},
          {kMin + 1, kMin}}},
    };
    for (const auto& c : cases) {
        EffectRig rig(":SHAKE\nS,30,4,0,-4,0,4,2\n");
        rig.host.setWindowPosition(c.origin);
        const auto before = rig.host.positions().size();
        rig.engine->effects.effect("shake");
        const std::vector<Point> moved(rig.host.positions().begin() + static_cast<long>(before),
                                       rig.host.positions().end());
        EXPECT_EQ(moved, c.moved);
    }
}

TEST(Effect, CutInSkipModeAndQuietOnBadSections) {
    EffectRig rig(":FLASH\nF000,50\n:BAD\nF,x\n");
    auto& e = *rig.engine;
    e.run.SkipActive = true;
    e.settings.EFX_CUT = 1;
    const auto start = rig.now();
    // Cut: nothing shown, no time passes.
    e.interp.commands.runCommand(*commandNumber("effect"), "*effect FLASH");
    EXPECT_EQ(rig.now(), start);
    EXPECT_TRUE(rig.host.shown.empty());
    e.run.SkipActive = false;
    e.effects.effect("BAD");
    e.effects.effect("NONE");
    EXPECT_EQ(rig.now(), start);
}

// An efxanim picture: the frame (left) one colour, its mask (right) at a level.
std::vector<std::uint8_t> efxPicture(Colour frame, int mask) {
    Picture p(1600, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 1600; ++x)
            p.setPixel(x, y, x < 800 ? frame : makeColour(mask, mask, mask));
    return *EncodePackedPicture(p);
}

TEST(EfxAnim, MaskedFramesUntilTheFirstMissingNumber) {
    EffectRig rig("", [](test::FixtureGame& g) {
        g.addEntry("vk_gra.vsk", "RAY_000", efxPicture(makeColour(255, 255, 255), 255));
        g.addEntry("vk_gra.vsk", "RAY_001", efxPicture(makeColour(255, 255, 255), 128));
        g.addEntry("vk_gra.vsk", "RAY_003", efxPicture(makeColour(0, 0, 0), 255));
    });
    auto& host = rig.host;
    const std::uint32_t t0 = rig.now();
    rig.engine->effects.efxanim("RAY");
    // 255 * 255 / 256 = 254; half way: (100 * 127 + 255 * 128) / 256 per byte.
    EXPECT_EQ(host.at(t0), makeColour(254, 254, 254));
    EXPECT_EQ(host.at(t0 + 50),
              makeColour((100 * 127) / 256 + (255 * 128) / 256, (120 * 127) / 256 + (255 * 128) / 256,
                         (140 * 127) / 256 + (255 * 128) / 256));
    EXPECT_EQ(rig.now(), t0 + 100); // RAY_002 is missing: two frames
    EXPECT_EQ(host.at(rig.now()), kGrey);

    const std::uint32_t t1 = rig.now();
    rig.engine->effects.efxanim("RAY,20,3,0");
    EXPECT_EQ(host.at(t1), makeColour(0, 0, 0));
    EXPECT_EQ(host.at(t1 + 20), makeColour(254, 254, 254));
    EXPECT_EQ(rig.now(), t1 + 40);
}

TEST(BackgroundAnimation, LoopsItsFramesOnThePassCounter) {
    EffectRig rig;
    auto& e = *rig.engine;
    e.bgAnim.bg_anim("10,F01,F02,F03");
    ASSERT_TRUE(e.bgAnim.bgAnimActive());
    std::vector<Colour> seen;
    for (int pass = 1; pass <= 70; ++pass) {
        e.bgAnim.step(pass);
        if (pass % 10 == 0) seen.push_back(rig.host.windowPicture().pixel(400, 300));
    }
    const Colour f1 = makeColour(10, 0, 0), f2 = makeColour(20, 0, 0), f3 = makeColour(30, 0, 0);
    EXPECT_EQ(seen, (std::vector<Colour>{f2, f3, f1, f2, f3, f1, f2}));

    // A sequence; a rebuild with the same names keeps the slots loaded.
    e.bgAnim.bg_anim("10,F01,F02,#0110");
    seen.clear();
    for (int pass = 10; pass <= 60; pass += 10) {
        e.bgAnim.step(pass);
        seen.push_back(rig.host.windowPicture().pixel(400, 300));
    }
    EXPECT_EQ(e.bgAnim.bgAnimLength, 4);
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), f1), 3);

    // END leaves the frame shown as the background, and names it.
    e.bgAnim.bg_anim("END");
    EXPECT_FALSE(e.bgAnim.bgAnimActive());
    const std::string current = e.bgAnim.bgAnimCurrent == 0 ? "F01" : "F02";
    EXPECT_EQ(e.scene.bgName, current);
    EXPECT_EQ(e.pictures.bgPicture.pixel(400, 300), e.bgAnim.bgAnimCurrent == 0 ? f1 : f2);
    // What a repaint shows is that frame too, not the screen from before.
    EXPECT_EQ(e.pictures.nextScreen.pixel(400, 300), e.bgAnim.bgAnimCurrent == 0 ? f1 : f2);
}

TEST(BackgroundAnimation, OneShotPlaysOnceAndStops) {
    EffectRig rig;
    auto& e = *rig.engine;
    const std::uint32_t t0 = rig.now();
    e.bgAnim.bg_anim("10,F01,F02,F03,>210");
    EXPECT_FALSE(e.bgAnim.bgAnimActive());
    EXPECT_EQ(rig.now(), t0 + 900); // three frames of 10 x 30 ms
    EXPECT_EQ(rig.host.at(t0), makeColour(30, 0, 0));
    EXPECT_EQ(rig.host.at(t0 + 300), makeColour(20, 0, 0));
    EXPECT_EQ(rig.host.at(t0 + 600), makeColour(10, 0, 0));
}

TEST(BackgroundAnimation, OffsetFramesCarryAGhostOfTheScreen) {
    EffectRig rig;
    auto& e = *rig.engine;
    // A screen with a white stripe on row 100.
    auto& p = e.pictures;
    for (int x = 0; x < 800; ++x)
        p.nextScreen.setPixel(x, 100, makeColour(255, 255, 255));
    p.sceneBuffer = p.nextScreen;
    e.bgAnim.bg_anim("OFS,2,0,0,0,128,8,4");
    ASSERT_TRUE(e.bgAnim.bgAnimActive());
    const Picture& ghost = e.bgAnim.bgAnimFrames[1].frame;
    // Left of x the screen as it was; from column x on every row r is the
    // blend of the screen's rows r + 4 and r, so row 96 carries the stripe.
    EXPECT_EQ(ghost.pixel(4, 100), makeColour(255, 255, 255));
    EXPECT_EQ(ghost.pixel(400, 104), kGrey);
    EXPECT_EQ(ghost.pixel(400, 96), makeColour((255 + 100) / 2, (255 + 120) / 2, (255 + 140) / 2));
    EXPECT_EQ(ghost.pixel(4, 96), kGrey);
    e.bgAnim.bg_anim("END");
    EXPECT_FALSE(e.bgAnim.bgAnimActive());
}

TEST(Symbol, ShownBlinkingAndRemovedBeforeTheWindowIsComposed) {
    EffectRig rig("", [](test::FixtureGame& g) {
        Picture sym(16, 8); // left 8 columns the symbol, right 8 its mask
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                sym.setPixel(x, y, x < 8 ? makeColour(255, 0, 0) : makeColour(255, 255, 255));
        g.addEntry("vk_gra.vsk", "DROP", *EncodePackedPicture(sym));
    });
    auto& e = *rig.engine;
    Picture& window = rig.host.windowPicture();
    e.symbol.manpu("DROP,2,100,50");
    EXPECT_EQ(e.vars.S(reg::kSymbolX), 100);
    EXPECT_EQ(e.vars.S(reg::kSymbolY), 50);
    const Colour red = makeColour(254, 0, 0);
    EXPECT_EQ(window.pixel(103, 53), red);
    EXPECT_EQ(window.pixel(110, 53), kGrey);
    std::vector<bool> on;
    for (int tick = 1; tick <= 16; ++tick) {
        e.symbol.tick(tick);
        on.push_back(window.pixel(103, 53) == red);
    }
    // Switches on ticks that are multiples of 4: on at 4 and 12 (bit 2 set), off at 8 and 16.
    EXPECT_EQ(on, (std::vector<bool>{true, true, true, true, true, true, true, false, false, false, false,
                                     true, true, true, true, false}));
    e.symbol.manpu("DROP,1");
    EXPECT_EQ(e.pictures.nextScreen.pixel(103, 53), red); // mode 1 is in nextScreen too
    e.window.ComposeScreenWithWindow();
    EXPECT_FALSE(e.symbol.symbolActive);
    EXPECT_EQ(window.pixel(103, 53), kGrey);
    // Three fields: the vertical position is missing and far off the screen.
    e.symbol.manpu("DROP,0,10");
    EXPECT_EQ(e.vars.S(reg::kSymbolY), kNoFieldValue);
}

TEST(SpriteMoves, SlideOnTheFrameTimerAndJumpOnAClick) {
    EffectRig rig;
    auto& e = *rig.engine;
    auto& vars = e.vars;
    EXPECT_EQ(vars.S(reg::kSlotX), 400);
    // Sample the registers as each frame is composed.
    const std::uint32_t t0 = rig.now();
    e.spriteMoves.sprmv("B01,600,0,30");
    EXPECT_EQ(rig.now(), t0 + 30 * 30);
    EXPECT_EQ(vars.S(reg::kSlotX), 600);
    EXPECT_EQ(e.scene.positionNames[0], "B01");
    // Mid-way the sprite (40 wide, centred on x) stands half way, over x = 500.
    rig.host.shown.clear();
    rig.host.probe = {500, 30};
    const std::uint32_t t1 = rig.now();
    e.spriteMoves.sprmv("B01,400,0,30");
    EXPECT_EQ(rig.host.at(t1), kGrey);
    EXPECT_EQ(rig.host.at(t1 + 15 * 30), makeColour(199, 0, 0)); // 200 under a mask of 255
    EXPECT_EQ(rig.host.at(rig.now()), kGrey);
    EXPECT_EQ(rig.now(), t1 + 900);

    // A click: the sprite jumps to its end at once and S019 says so.
    rig.host.clickAt = rig.now() + 60;
    const std::uint32_t t2 = rig.now();
    e.spriteMoves.sprmv("B01,100,20,30");
    EXPECT_EQ(vars.S(reg::kSlotX), 100);
    EXPECT_EQ(vars.S(reg::kSlotY), 20);
    EXPECT_EQ(vars.S(reg::kWaitClicked), 1);
    EXPECT_LE(rig.now(), t2 + 120);
    EXPECT_FALSE(e.run.InEffect);

    // Three fields do nothing; INIT restores the start-up line-up.
    e.spriteMoves.sprmv("B01,1,2");
    EXPECT_EQ(vars.S(reg::kSlotX), 100);
    e.spriteMoves.sprmv("init");
    EXPECT_EQ(vars.S(reg::kSlotX), 400);
    EXPECT_EQ(vars.S(reg::kSlotY), 0);
    EXPECT_EQ(vars.S(reg::kSlotX + 9), 700);
}

} // namespace
} // namespace veskar
