// The map played in a small game: the first visit of a place calls its
// script, a later one only moves, the return area leaves the map, exits open
// by their conditions, and a game saved on the map comes back onto it; and
// what the map draws of numbers, gauges, flags and dots.

#include <gtest/gtest.h>

#include <set>

#include "core/files.h"
#include "graphics/packed_picture.h"
#include "platform/keys.h"
#include "save/slot_layout.h"
#include "script/registers.h"
#include "script/script_rig.h"
#include "sound/sound_rig.h"

namespace veskar {
namespace {

using test::ScriptRig;

// Place 1 (the start) leads to place 2 by route 1, and backwards along
// route 5 to place 3 while F010 is set; place 2 leads back to 1.
constexpr std::string_view kMapctrl = ":PLACE\n"
                                      "1,100,100,200,200,0,0,P1,N1,1,R5(F010=1)\n"
                                      "2,300,100,400,200,0,0,P2,N2,R1\n"
                                      "3,500,100,600,200,0,0,NOSUCH,N3,5\n"
                                      ":ROUTE\n"
                                      "1,1,2,210,150,4,250,150,4,290,150,4\n"
                                      "5,3,1,520,210,12,360,300,12\n"
                                      ":END\n";

constexpr Point kPlace1{150, 150}, kPlace2{350, 150}, kPlace3{550, 150}, kReturn{50, 560};

// main shows the map twice, noting each return; P2 counts its runs.
constexpr std::string_view kMain = "!V900=1\n!F901=1\n*map\n!V100=V100+1\n*map\n!V101=1\n*map\n!V102=1\n";

struct MapGame {
    ScriptRig rig;
    explicit MapGame(std::string_view main = kMain) {
        rig.script("main", main).script("mapctrl", kMapctrl).script("P2", "!V200=V200+1\n*end\n");
        rig.entry("vk_se0.vsk", "SSE01", test::wadyOf(100));
        rig.start();
    }
    Engine& engine() { return rig.engine(); }
    int V(int n) { return engine().vars.V(n); }
    bool F(int n) { return engine().vars.F.test(n); }
    // Runs the script until the map is up or the script waits.
    void stepToMap() {
        for (int i = 0; i < 20 && engine().run.ScreenMode != screen_mode::kMap; ++i)
            rig.step();
    }
    void clickAt(Point p) {
        engine().mouseMove(p);
        engine().mouseDown(MouseButton::Left, p);
        engine().mouseUp(MouseButton::Left, p);
    }
};

TEST(MapNavigation, FirstVisitCallsThePlaceScriptALaterOneOnlyMoves) {
    MapGame game;
    Engine& engine = game.engine();
    game.stepToMap();
    ASSERT_EQ(engine.run.ScreenMode, screen_mode::kMap);
    engine.mouseMove(kPlace3);
    EXPECT_EQ(engine.map.hoverItem(), 0) << "the exit to place 3 is closed while F010 is clear";
    engine.mouseMove(kPlace2);
    EXPECT_EQ(engine.map.hoverItem(), 1);

    // First visit: progress is written, the map ends and P2 runs as if called.
    ASSERT_FALSE(game.rig.audio().hasBuffer(1));
    engine.mouseDown(MouseButton::Left, kPlace2);
    EXPECT_EQ(engine.run.ScreenMode, screen_mode::kPlay);
    EXPECT_FALSE(engine.run.WindowShown);
    EXPECT_TRUE(game.F(801) && game.F(902));
    EXPECT_EQ(game.V(900), 2);
    EXPECT_EQ(game.V(22), 2);
    EXPECT_EQ(engine.interp.state().currentScript, "P2");
    EXPECT_EQ(engine.interp.state().callDepth, 1);
    EXPECT_TRUE(game.rig.audio().hasBuffer(1)) << "SSE01 is played";
    EXPECT_FALSE(engine.map.picturesLoaded());

    // P2 ends; main goes on after its map line and shows the map again.
    game.stepToMap();
    EXPECT_EQ(game.V(200), 1);
    EXPECT_EQ(game.V(100), 1);
    ASSERT_EQ(engine.run.ScreenMode, screen_mode::kMap);

    // Back to place 1, reached before: only the current place changes.
    game.clickAt(kPlace1);
    EXPECT_EQ(engine.run.ScreenMode, screen_mode::kMap) << "the map stays";
    EXPECT_EQ(game.V(900), 1);
    EXPECT_EQ(game.V(22), 2) << "the result of the last map is kept";
    EXPECT_EQ(engine.interp.state().callDepth, 0);
    // What was pointed at belonged to place 2's exits: a second click before
    // the pointer moves travels nowhere.
    engine.mouseDown(MouseButton::Left, kPlace1);
    EXPECT_EQ(game.V(900), 1);
    // The exits are place 1's again: a second visit to place 2 only moves.
    game.clickAt(kPlace2);
    EXPECT_EQ(engine.run.ScreenMode, screen_mode::kMap);
    EXPECT_EQ(game.V(900), 2);

    // The return area ends the map with no place.
    engine.mouseMove(kReturn);
    EXPECT_EQ(engine.map.hoverItem(), 99);
    engine.mouseDown(MouseButton::Left, kReturn);
    EXPECT_EQ(engine.run.ScreenMode, screen_mode::kPlay);
    EXPECT_EQ(game.V(22), 0);
    game.stepToMap();
    EXPECT_EQ(game.V(101), 1);
    EXPECT_EQ(game.V(200), 1) << "P2 ran only on the first visit";

    const std::string trace = game.rig.trace();
    EXPECT_NE(trace.find("! map: reached place 2 by route 1"), std::string::npos) << trace;
    EXPECT_NE(trace.find("! map: moved to place 1"), std::string::npos) << trace;
    EXPECT_NE(trace.find("! map: left by the return area"), std::string::npos) << trace;
}

TEST(MapNavigation, AConditionalBackwardsExitLeadsToTheRoutesFirstEnd) {
    MapGame game("!V900=1\n!F901=1\n!F010=1\n*map\n!V100=1\n");
    Engine& engine = game.engine();
    game.stepToMap();
    ASSERT_EQ(engine.run.ScreenMode, screen_mode::kMap);
    engine.mouseMove(kPlace3);
    EXPECT_EQ(engine.map.hoverItem(), 2);
    // Place 3's script is missing: the map ends all the same and main goes on.
    engine.mouseDown(MouseButton::Left, kPlace3);
    EXPECT_TRUE(game.F(805) && game.F(903));
    EXPECT_EQ(game.V(900), 3);
    EXPECT_EQ(engine.interp.state().callDepth, 0);
    EXPECT_EQ(engine.run.ScreenMode, screen_mode::kPlay);
    game.rig.step();
    EXPECT_EQ(game.V(100), 1);
}

// The map by keys alone: the arrows light every exit and the return area as
// the pointer does, Return travels, Escape leaves by the return area.
TEST(MapNavigation, ArrowsReachEveryExitReturnTravelsEscapeLeaves) {
    MapGame game("!V900=1\n!F901=1\n!F010=1\n*map\n!V100=1\n*map\n!V101=1\n");
    Engine& engine = game.engine();
    game.stepToMap();
    ASSERT_EQ(engine.run.ScreenMode, screen_mode::kMap);

    engine.keyDown(keys::Right);
    EXPECT_EQ(engine.map.hoverItem(), 1) << "from nowhere, the first exit";
    std::set<int> lit{engine.map.hoverItem()};
    for (int key : {keys::Right, keys::Right, keys::Down, keys::Left, keys::Up}) {
        engine.keyDown(key);
        lit.insert(engine.map.hoverItem());
    }
    EXPECT_EQ(lit, (std::set<int>{1, 2, 99}));

    // Where the keys put the pointer, the mouse lights the same.
    engine.keyDown(keys::Up);
    const int byKeys = engine.map.hoverItem();
    const Picture shown = engine.host.windowPicture();
    const Point at = engine.input.pointerPosition();
    engine.mouseMove({0, 0});
    engine.mouseMove(at);
    EXPECT_EQ(engine.map.hoverItem(), byKeys);
    EXPECT_TRUE(engine.host.windowPicture() == shown);

    for (int i = 0; i < 8 && engine.map.hoverItem() != 1; ++i)
        engine.keyDown(keys::Right);
    ASSERT_EQ(engine.map.hoverItem(), 1);
    engine.keyPress(keys::Return);
    EXPECT_EQ(game.V(900), 2) << "Return travels to the lit place";
    EXPECT_EQ(engine.interp.state().currentScript, "P2");

    game.stepToMap();
    ASSERT_EQ(engine.run.ScreenMode, screen_mode::kMap);
    engine.keyPress(keys::Escape);
    EXPECT_EQ(engine.run.ScreenMode, screen_mode::kPlay);
    EXPECT_EQ(game.V(22), 0) << "left by the return area";
    game.rig.step();
    EXPECT_EQ(game.V(101), 1);
}

TEST(MapNavigation, ACurrentPlaceOutsideTheTableShowsNoExits) {
    MapGame game("!V900=77\n*map\n");
    Engine& engine = game.engine();
    game.stepToMap();
    ASSERT_EQ(engine.run.ScreenMode, screen_mode::kMap);
    engine.mouseMove(kPlace2);
    EXPECT_EQ(engine.map.hoverItem(), 0);
    engine.mouseDown(MouseButton::Left, kPlace2);
    EXPECT_EQ(engine.run.ScreenMode, screen_mode::kMap);
}

TEST(MapNavigation, AGameSavedOnTheMapLoadsBackOntoTheMap) {
    MapGame game;
    Engine& engine = game.engine();
    game.stepToMap();
    game.clickAt(kPlace2); // first visit: P2, then the second map line
    game.stepToMap();
    ASSERT_EQ(engine.run.ScreenMode, screen_mode::kMap);
    ASSERT_TRUE(engine.saves.saveGame(1, true));
    const auto saved = readWholeFile(engine.saves.slotPath(1), slot::kFileSize);
    ASSERT_TRUE(saved.has_value());
    EXPECT_NE(std::string(saved->begin(), saved->begin() + 94).find("(Map)"), std::string::npos);

    // Leave the map and play on, then load the game saved on it.
    game.clickAt(kReturn);
    game.stepToMap();
    ASSERT_EQ(game.V(101), 1);
    ASSERT_EQ(engine.run.ScreenMode, screen_mode::kMap);
    ASSERT_TRUE(engine.saves.loadGame(1, true));
    EXPECT_FALSE(engine.map.picturesLoaded()) << "the map shown at the load is gone";
    EXPECT_EQ(engine.run.ScreenMode, screen_mode::kPlay);
    EXPECT_EQ(game.V(101), 0);
    game.rig.step();
    EXPECT_EQ(engine.run.ScreenMode, screen_mode::kMap) << "the map line runs again";
    EXPECT_EQ(game.V(101), 0) << "the game resumes at the map line, not after it";
    EXPECT_FALSE(engine.run.WindowShown);
    EXPECT_EQ(game.V(900), 2);
    EXPECT_TRUE(game.F(801) && game.F(902));
    // And it goes on from there: the return area leads to the line after it.
    game.clickAt(kReturn);
    game.stepToMap();
    EXPECT_EQ(game.V(101), 1);
}

// A sheet whose picture part is `colour` and whose mask part is full.
std::vector<std::uint8_t> sheet(int w, int h, Colour colour, bool maskRight) {
    Picture p(maskRight ? 2 * w : w, maskRight ? h : 2 * h);
    p.fill(makeColour(255, 255, 255));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, colour);
    return *EncodePackedPicture(p);
}

std::vector<std::uint8_t> solid(int w, int h, Colour colour) {
    Picture p(w, h);
    p.fill(colour);
    return *EncodePackedPicture(p);
}

TEST(MapDrawing, NumbersGaugesFlagsAndDots) {
    const Colour dark = makeColour(10, 20, 30), lit = makeColour(200, 210, 220);
    const Colour digit = makeColour(250, 0, 0), flag = makeColour(0, 250, 0), dot = makeColour(0, 0, 250);
    ScriptRig rig;
    rig.script("main", "!V900=1\n!F901=1\n!F801=1\n!V020=1499\n!V021=-42\n*map\n")
        .script("mapctrl", kMapctrl)
        .entry("vk_gra.vsk", "map1", solid(800, 600, dark))
        .entry("vk_gra.vsk", "map2", solid(800, 600, lit))
        .entry("vk_gra.vsk", "map_num", sheet(24, 240, digit, true))
        .entry("vk_gra.vsk", "map_flag", sheet(576, 82, flag, false))
        .entry("vk_gra.vsk", "map_ball", sheet(16, 12, dot, true));
    Engine& engine = rig.start();
    for (int i = 0; i < 20 && engine.run.ScreenMode != screen_mode::kMap; ++i)
        rig.step();
    ASSERT_EQ(engine.run.ScreenMode, screen_mode::kMap);
    const Picture& next = engine.pictures.nextScreen;
    // A full mask lays a piece on at 255/256 of its colour.
    const auto laid = [](int r, int g, int b) {
        return makeColour(r * 255 / 256, g * 255 / 256, b * 255 / 256);
    };
    const auto at = [&](int x, int y) { return next.pixel(x, y); };

    // 1499 is " 1499": the first of five places stays blank.
    EXPECT_EQ(at(401 + 12, 8 + 12), dark);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(at(401 + 25 * i + 12, 8 + 12), laid(250, 0, 0)) << i;
    // -42 is "  -42": the sign draws nothing, and a gauge below 0 is empty.
    EXPECT_EQ(at(401 + 25 * 2 + 12, 43 + 12), dark);
    EXPECT_EQ(at(401 + 25 * 3 + 12, 43 + 12), laid(250, 0, 0));
    EXPECT_EQ(at(70, 41 + 5), dark);
    // The gauge: 1499 / 500 = 2 steps of 8 pixels, 28 rows high.
    EXPECT_EQ(at(70 + 15, 6), lit);
    EXPECT_EQ(at(70 + 15, 6 + 27), lit);
    EXPECT_EQ(at(70 + 16, 6), dark);
    EXPECT_EQ(at(70 + 15, 6 + 28), dark);
    // Place 1's flag at its corner, and the dots of route 1, travelled.
    EXPECT_EQ(at(100 + 5, 100 + 5), laid(0, 250, 0));
    EXPECT_EQ(at(250 + 8, 150 + 6), laid(0, 0, 250));
    EXPECT_EQ(at(250 + 8, 150 + 12), dark);
    // What the window shows is nextScreen.
    EXPECT_EQ(rig.host().windowPicture().pixel(70 + 15, 6), lit);
}

} // namespace
} // namespace veskar
