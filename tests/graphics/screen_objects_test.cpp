// Screen objects and scrolling: the obj_ keywords in their order and their
// fields, objects stamped, erased and fixed, the object buffer, and a pan
// over a tall picture on virtual time.

#include <gtest/gtest.h>

#include "effect_rig.h"
#include "graphics/screen_objects.h"

namespace veskar {
namespace {

using test::EffectRig;
using test::kGrey;

TEST(ObjectCommand, KeywordsInTheirOrderAndTheirFields) {
    using V = ObjectVerb;
    struct Case {
        std::string text;
        V verb;
        std::string n, x, y;
        std::optional<std::string> wait;
        std::string name;
    };
    const Case cases[] = {
        {"load 3,ev_star", V::Load, "3,ev_star", "", "", std::nullopt, "ev_star"},
        {"LOAD 3 ev_star", V::Load, "3 ev_star", "", "", std::nullopt, "ev_star"},
        {"set 3,100,200,50", V::Set, "3,100,200,50", "100,200,50", "200,50", "50", ""},
        {"set 3,100,200", V::Set, "3,100,200", "100,200", "200", std::nullopt, ""},
        // A blank after each comma: x reads " 100, 200" (no number), y "100, 200", wait " 200".
        {"set 1, 100, 200", V::Set, "1, 100, 200", " 100, 200", "100, 200", " 200", ""},
        {"era 3,1,2", V::Era, "3,1,2", "1,2", "2", std::nullopt, ""},
        {"fix 3,1,2", V::Fix, "3,1,2", "1,2", "2", std::nullopt, ""},
        {"b_set 2,5,6", V::BSet, "2,5,6", "5,6", "6", std::nullopt, ""},
        {"b_make,a_dusk", V::BMake, "", "", "", std::nullopt, "a_dusk"},
        {"b_make", V::BMake, "", "", "", std::nullopt, ""},
        {"b_end", V::BEnd, "", "", "", std::nullopt, ""},
        {"b_reset", V::BReset, "", "", "", std::nullopt, ""},
        {"b_show", V::BShow, "", "", "", std::nullopt, ""},
        {"del 4", V::Del, "4", "", "", std::nullopt, ""},
        {"b_sets", V::None, "", "", "", std::nullopt, ""}, // "b_set " needs its blank
        {"settle", V::None, "", "", "", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const ObjectCommand o = parseObjectCommand(c.text);
        EXPECT_EQ(o.verb, c.verb) << c.text;
        if (c.verb == V::None) continue;
        if (c.verb != V::BMake) {
            EXPECT_EQ(o.n, c.n) << c.text;
        }
        if (c.verb != V::Load && c.verb != V::BMake) {
            EXPECT_EQ(o.x, c.x) << c.text;
            EXPECT_EQ(o.y, c.y) << c.text;
            EXPECT_EQ(o.wait, c.wait) << c.text;
        }
        EXPECT_EQ(o.name, c.name) << c.text;
    }
    const ScrollArgs s = parseScrollArgs("tall,0,10,1");
    EXPECT_EQ(s.name, "tall");
    EXPECT_EQ(s.mode, 0);
    EXPECT_EQ(s.period, 10);
    EXPECT_EQ(s.transition, 1);
}

// A 10 x 8 object: its top 4 rows red, the mask below opaque.
std::vector<std::uint8_t> starPicture() {
    Picture p(10, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            p.setPixel(x, y, y < 4 ? makeColour(255, 0, 0) : makeColour(255, 255, 255));
    return *EncodePackedPicture(p);
}

TEST(ScreenObjects, StampedErasedFixedAndBuffered) {
    EffectRig rig("", [](test::FixtureGame& g) { g.addEntry("vk_gra.vsk", "STAR", starPicture()); });
    auto& e = *rig.engine;
    auto& obj = e.objects;
    const Picture& window = rig.host.windowPicture();
    const Colour red = makeColour(254, 0, 0);
    obj.RunObjectCommand("load 3,star");
    const std::uint32_t t0 = rig.now();
    obj.RunObjectCommand("set 3,100,200,50");
    EXPECT_EQ(rig.now(), t0 + 50);
    EXPECT_EQ(window.pixel(100, 200), red);
    // Only whole groups of 8 bytes blend: 10 pixels are 30 bytes, 3 groups, 8 pixels.
    EXPECT_EQ(window.pixel(107, 203), red);
    EXPECT_EQ(window.pixel(108, 200), kGrey);
    EXPECT_EQ(e.pictures.nextScreen.pixel(100, 200), kGrey);
    obj.RunObjectCommand("era 3,100,200");
    EXPECT_EQ(window.pixel(100, 200), kGrey);
    obj.RunObjectCommand("fix 3,V001+10,20");
    EXPECT_EQ(e.pictures.nextScreen.pixel(10, 20), red);

    // The buffer: nothing before b_make; stamps show with b_show; b_end keeps them.
    obj.RunObjectCommand("b_set 3,300,300");
    EXPECT_FALSE(obj.objectBufferActive);
    obj.RunObjectCommand("b_make");
    obj.RunObjectCommand("b_reset");
    obj.RunObjectCommand("b_set 3,300,300");
    EXPECT_EQ(window.pixel(300, 300), kGrey);
    obj.RunObjectCommand("b_show");
    EXPECT_EQ(window.pixel(300, 300), red);
    obj.RunObjectCommand("b_end");
    EXPECT_FALSE(obj.objectBufferActive);
    EXPECT_EQ(e.pictures.nextScreen.pixel(300, 300), red);

    // Numbers outside the slots and unloaded slots draw nothing.
    obj.RunObjectCommand("del 3");
    obj.RunObjectCommand("set 3,500,500");
    obj.RunObjectCommand("set 99,500,500");
    EXPECT_EQ(window.pixel(500, 500), kGrey);
}

TEST(Scroll, PansATallPictureOnePixelPerPeriod) {
    EffectRig rig("", [](test::FixtureGame& g) {
        Picture tall(800, 700); // rows 0 ... 699: row y has blue level y / 3
        for (int y = 0; y < 700; ++y)
            for (int x = 0; x < 800; ++x)
                tall.setPixel(x, y, makeColour(0, 0, y / 3));
        g.addEntry("vk_gra.vsk", "TALL", *EncodePackedPicture(tall));
    });
    auto& e = *rig.engine;
    e.settings.GMode = 1;
    auto& host = rig.host;
    host.probe = {400, 0};
    const std::uint32_t t0 = rig.now();
    e.objects.ScrollPicture("tall,0,10,1");
    // Mode 0: from the bottom (view top at 100) up to the top, 100 periods of 10 ms.
    EXPECT_GE(rig.now(), t0 + 1000);
    // Half-way through, the view's top row is about half-way up (row 50 of 100).
    const int midway = static_cast<int>((host.at(rig.now() - 500) >> 16) & 0xFF);
    EXPECT_NEAR(midway, 50 / 3, 1);
    EXPECT_EQ(e.pictures.nextScreen.pixel(400, 0), makeColour(0, 0, 0));
    EXPECT_EQ(e.pictures.nextScreen.pixel(400, 599), makeColour(0, 0, 599 / 3));
    EXPECT_EQ(e.run.ScreenMode, 0);
    EXPECT_FALSE(e.run.CommandsLocked);

    // A click ends the pan at once with the end view.
    host.clickAt = rig.now() + 100;
    const std::uint32_t t1 = rig.now();
    e.objects.ScrollPicture("tall,2,10,1");
    EXPECT_LT(rig.now(), t1 + 400);
    EXPECT_EQ(e.pictures.nextScreen.pixel(400, 0), makeColour(0, 0, 100 / 3));

    // A name in no archive leaves everything as it was.
    const Picture before = e.pictures.nextScreen;
    e.objects.ScrollPicture("nosuch,0,10,1");
    EXPECT_EQ(e.pictures.nextScreen, before);
    EXPECT_FALSE(e.run.CommandsLocked);
}

} // namespace
} // namespace veskar
