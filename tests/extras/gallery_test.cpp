// The gallery in a small game: what play unlocks, what the viewer's pages
// and buttons do, and a scene replayed from the second page of a scene list
// coming back to that page.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "graphics/packed_picture.h"
#include "platform/keys.h"
#include "script/registers.h"
#include "script/script_rig.h"
#include "shell/engine.h"

namespace veskar {
namespace {

using test::ScriptRig;

// VIEW_1: pictures A01-A03 (one entry) and B01 on page 0, C01 on page 1.
// VIEW_2: scenes on two pages. VIEW_3: a music room with two tracks.
constexpr const char* kView = R"(:VIEW_0
{
M1:0,560,100,600
M2:100,560,200,600
}
:VIEW_1
{
TYPE:0
SET:2
GRA:PG,PGL
PLATE:LOCK
THM_SIZE:100,80
NEXT:700,560,800,600
PREV:600,560,700,600
EXIT:500,560,600,600
1:50,50
2:200,50
}
{
1:A01,A02,A03
2:B01
}
{
1:C01
}
:VIEW_2
{
TYPE:1
SET:2
GRA:PG,PGL
MUSIC:2
THM_SIZE:100,80
NEXT:700,560,800,600
EXIT:500,560,600,600
CAPTION:100,400,700,450
1:50,50
}
{
1:5,SCN1,First
}
{
1:6,scn2:mid,Second
}
:VIEW_3
{
TYPE:3
SET:1
GRA:PG,PGL
THM_SIZE:100,80
NEXT:700,560,800,600
PREV:600,560,700,600
EXIT:500,560,600,600
1:50,50
2:200,50
}
{
}
)";

std::vector<std::uint8_t> plain(Colour colour, int w = 800, int h = 600) {
    Picture p(w, h);
    p.fill(colour);
    return *EncodePackedPicture(p);
}

ScriptRig& galleryGame(ScriptRig& rig, std::string_view main, std::string_view view = kView,
                       std::string_view scene1 = "*bg A01\n*end\n") {
    rig.script("main", main)
        .script("view", view)
        .script("SCN1", scene1)
        .script("SCN2", "*bg A01\n:MID\n*bg B01\n*end\n");
    for (const char* name : {"A01", "A02", "A03", "B01", "C01"})
        rig.entry("vk_gra.vsk", name, plain(makeColour(200, 100, 50)));
    rig.entry("vk_gra.vsk", "PG", plain(makeColour(20, 20, 60)));
    rig.entry("vk_gra.vsk", "PGL", plain(makeColour(220, 220, 90)));
    rig.entry("vk_gra.vsk", "LOCK", plain(makeColour(90, 90, 90), 200, 80));
    return rig;
}

void runUntilViewer(ScriptRig& rig, int limit = 20) {
    for (int i = 0; i < limit && rig.run().ScreenMode != screen_mode::kGallery; ++i)
        rig.step();
}

void click(Engine& e, Point at, MouseButton button = MouseButton::Left) {
    e.mouseMove(at);
    e.mouseDown(button, at);
    e.mouseUp(button, at);
}

TEST(GalleryPercentage, PlacesOfTheShareSeen) {
    struct Case {
        int seen, total;
        std::array<int, 3> places;
    } cases[] = {
        {1, 20, {-1, -1, 5}}, {1, 3, {-1, 3, 3}}, {0, 5, {-1, -1, 0}},
        {3, 3, {1, 0, 0}},    {0, 0, {1, 0, 0}},  {199, 200, {-1, 9, 9}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(percentagePlaces(c.seen, c.total), c.places) << c.seen << " of " << c.total;
}

TEST(GalleryUnlocks, PlayMarksPicturesAndScenes) {
    struct Case {
        const char* script;
        std::vector<int> pictures; // gallery bits set afterwards
        std::vector<int> scenes;   // E bits set afterwards
    } cases[] = {
        {"*bg A02\n", {1}, {}},
        {"*gra a03 1\n", {2}, {}},
        // Only A pictures are backgrounds for gra.
        {"*gra C01 1\n", {}, {}},
        {"*bg SGGG\n*bg ZZZ\n", {}, {}},
        {"*scroll B01,0,8,0\n", {3}, {}},
        {"*cgfull\n", {0, 1, 2, 3, 4}, {}},
        {"*call scn1\n", {0}, {5}},
        // A scene's bit is set when its script is asked for, even when it is missing.
        {"*chain NOPE\n", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        ScriptRig rig;
        galleryGame(rig, std::string(c.script) + "*sleep 100000\n");
        Engine& e = rig.start();
        for (int i = 0; i < 6; ++i) {
            rig.run().WaitTicks = 0;
            rig.step();
        }
        for (int bit = 0; bit < 6; ++bit)
            EXPECT_EQ(e.vars.gallery.test(bit), std::ranges::count(c.pictures, bit) == 1)
                << "picture bit " << bit;
        for (int bit : {5, 6})
            EXPECT_EQ(e.vars.E.test(bit), std::ranges::count(c.scenes, bit) == 1) << "E bit " << bit;
    }
}

TEST(GalleryUnlocks, AMissingSceneScriptStillCountsAsSeen) {
    ScriptRig rig;
    galleryGame(rig, "*sleep 100000\n",
                std::string(kView) + ":VIEW_9\n{\nTYPE:1\nSET:1\n}\n{\n1:9,GONE,x\n}\n");
    Engine& e = rig.start();
    e.gallery.BuildSceneList("VIEW_9");
    e.interp.loadMainScript("gone");
    EXPECT_TRUE(e.vars.E.test(9));
}

TEST(GalleryViewer, PictureGalleryStatesPagesAndButtons) {
    ScriptRig rig;
    galleryGame(rig, "*bg A02\n*viewer VIEW_1\n!V001=7\n*sleep 100000\n");
    Engine& e = rig.start();
    runUntilViewer(rig);
    ASSERT_EQ(e.run.ScreenMode, screen_mode::kGallery);
    EXPECT_EQ(e.vars.S(reg::kSaveLoadRestriction), 2);
    Gallery& g = e.gallery;
    // One of three pictures seen: without PLATE2 the entry counts as seen whole, for good.
    EXPECT_EQ(g.entryState(0, 1), 3);
    EXPECT_EQ(g.entryState(0, 2), 1);
    EXPECT_EQ(g.entryState(1, 1), 1);
    EXPECT_TRUE(e.vars.gallery.test(0) && e.vars.gallery.test(2));
    EXPECT_EQ(g.PictureSeen(), 3);
    EXPECT_EQ(g.PictureTotal(), 5);

    // A locked entry is not hit; the view's own mode button does not respond.
    EXPECT_EQ(g.GalleryHitTest(60, 60), 1);
    EXPECT_EQ(g.GalleryHitTest(210, 60), 0);
    EXPECT_EQ(g.GalleryHitTest(50, 570), 0);
    EXPECT_EQ(g.GalleryHitTest(150, 570), Gallery::kModeButton + 2);

    click(e, {650, 570}); // PREV on page 0: the last page
    EXPECT_EQ(g.CurrentPage(), 1);
    click(e, {750, 570}); // NEXT on the last page: page 0
    EXPECT_EQ(g.CurrentPage(), 0);

    // A picture viewed full size; a right click goes back to the page.
    click(e, {60, 60});
    EXPECT_TRUE(g.Viewing());
    click(e, {60, 60}, MouseButton::Right);
    EXPECT_FALSE(g.Viewing());

    click(e, {550, 570}); // EXIT: the script goes on after its viewer line
    EXPECT_EQ(e.run.ScreenMode, screen_mode::kPlay);
    EXPECT_EQ(e.vars.S(reg::kSaveLoadRestriction), 1);
    rig.step();
    EXPECT_EQ(e.vars.V(1), 7);
}

// The gallery by keys alone: the arrows light every entry and button that
// answers the pointer, Return acts on it, Escape backs out of a picture and
// then out of the view.
TEST(GalleryViewer, ArrowsReachEveryEntryAndButtonReturnActsEscapeBacksOut) {
    ScriptRig rig;
    galleryGame(rig, "*bg A02\n*viewer VIEW_1\n!V001=7\n*sleep 100000\n");
    Engine& e = rig.start();
    runUntilViewer(rig);
    ASSERT_EQ(e.run.ScreenMode, screen_mode::kGallery);
    Gallery& g = e.gallery;

    e.keyDown(keys::Down);
    EXPECT_EQ(g.HoverCode(), 1) << "from nowhere, the first entry";
    std::set<int> lit;
    for (int i = 0; i < 6; ++i) {
        for (int key : {keys::Right, keys::Down, keys::Left, keys::Up}) {
            e.keyDown(key);
            lit.insert(g.HoverCode());
        }
        e.keyDown(keys::Right);
    }
    // The locked entry 2 and the view's own mode button M1 answer nothing.
    EXPECT_EQ(lit,
              (std::set<int>{1, Gallery::kNext, Gallery::kPrev, Gallery::kExit, Gallery::kModeButton + 2}));

    for (int i = 0; i < 8 && g.HoverCode() != 1; ++i)
        e.keyDown(keys::Up);
    ASSERT_EQ(g.HoverCode(), 1);
    e.keyPress(keys::Return);
    EXPECT_TRUE(g.Viewing());
    e.keyDown(keys::Right);
    EXPECT_TRUE(g.Viewing()) << "the arrows do nothing over a picture";
    e.keyPress(keys::Escape);
    EXPECT_FALSE(g.Viewing()) << "back to the page, as a right click";
    EXPECT_EQ(e.run.ScreenMode, screen_mode::kGallery);
    e.keyPress(keys::Escape);
    EXPECT_EQ(e.run.ScreenMode, screen_mode::kPlay) << "out of the view by its exit";
    rig.step();
    EXPECT_EQ(e.vars.V(1), 7);
}

TEST(GalleryViewer, ModeButtonsSwitchViewsAndTheMusicRoomPlaysAndStops) {
    ScriptRig rig;
    galleryGame(rig, "*viewer VIEW_1\n*sleep 100000\n");
    Engine& e = rig.start();
    runUntilViewer(rig);
    Gallery& g = e.gallery;
    click(e, {150, 570});
    EXPECT_EQ(g.ViewName(), "VIEW_2");
    EXPECT_EQ(g.ViewType(), view_type::kScenes);

    ASSERT_TRUE(g.OpenGallery("view_3"));
    click(e, {750, 570}); // play with nothing started yet
    EXPECT_EQ(g.PlayingTrack(), 0);
    click(e, {210, 60}); // track 2
    EXPECT_EQ(g.PlayingTrack(), 2);
    click(e, {650, 570}); // stop
    EXPECT_EQ(g.PlayingTrack(), 0);
    click(e, {750, 570}); // play again: the last track
    EXPECT_EQ(g.PlayingTrack(), 2);
    e.vars.S(reg::kSavingAllowed) = 1;
    click(e, {550, 570}); // leave: S000 stays 2, and yet saving and loading are offered again
    EXPECT_EQ(e.run.ScreenMode, screen_mode::kPlay);
    EXPECT_EQ(e.vars.S(reg::kSaveLoadRestriction), 2);
    for (int tick = 0; tick < 2; ++tick) {
        SCOPED_TRACE(tick == 0 ? "at once" : "after a timer tick");
        EXPECT_TRUE(rig.host().toolStrip().load);
        EXPECT_TRUE(rig.host().toolStrip().save);
        e.Timer1Timer();
    }

    EXPECT_FALSE(g.OpenGallery("VIEW_7"));
    EXPECT_EQ(e.run.ScreenMode, screen_mode::kPlay);
}

// A scene on the second page replays from its label, and its end brings
// back that page with the script where it was.
TEST(GalleryViewer, AReplayedSceneReturnsToItsPage) {
    ScriptRig rig;
    galleryGame(rig, "*viewer VIEW_2\n!V001=7\n*sleep 100000\n");
    Engine& e = rig.start();
    e.vars.E.set(6);
    runUntilViewer(rig);
    Gallery& g = e.gallery;
    EXPECT_EQ(g.entryState(0, 1), 1);
    EXPECT_EQ(g.entryState(1, 1), 3);
    click(e, {750, 570});
    ASSERT_EQ(g.CurrentPage(), 1);
    click(e, {60, 60});
    ASSERT_EQ(e.run.ScreenMode, screen_mode::kPlay);
    EXPECT_EQ(e.run.ReplayOrigin, replay_origin::kGallery);
    EXPECT_EQ(e.interp.state().currentScript, "SCN2");
    for (int i = 0; i < 10 && e.run.ScreenMode == screen_mode::kPlay; ++i)
        rig.step();
    // The label skipped A01; B01 was shown.
    EXPECT_FALSE(e.vars.gallery.test(0));
    EXPECT_TRUE(e.vars.gallery.test(3));
    EXPECT_EQ(e.run.ScreenMode, screen_mode::kGallery);
    EXPECT_EQ(e.run.ReplayOrigin, replay_origin::kPlay);
    EXPECT_EQ(g.CurrentPage(), 1);
    EXPECT_EQ(e.interp.state().currentScript, "main");
    const std::string trace = rig.trace();
    EXPECT_NE(trace.find("SCN2:3@"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("SCN2:1@"), std::string::npos) << trace;

    click(e, {550, 570});
    rig.step();
    EXPECT_EQ(e.vars.V(1), 7);
}

TEST(GalleryViewer, TheMenuItemReturnsToTheSceneSelection) {
    ScriptRig rig;
    galleryGame(rig, "*viewer VIEW_2\n*sleep 100000\n", kView, "*bg A01\nlong scene\n\\\n*end\n");
    HeadlessOptions options;
    options.input.menuPicks.push_back({0, "シーン選択に戻る"});
    Engine& e = rig.start(std::move(options));
    e.vars.E.set(5);
    runUntilViewer(rig);
    click(e, {60, 60});
    ASSERT_EQ(e.run.ReplayOrigin, replay_origin::kGallery);
    rig.stepUntilClickWait();
    e.toolQuit();
    EXPECT_EQ(e.run.ScreenMode, screen_mode::kGallery);
    EXPECT_EQ(e.run.ReplayOrigin, replay_origin::kPlay);
}

} // namespace
} // namespace veskar
