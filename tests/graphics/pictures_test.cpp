// Loading pictures by name through fixture games: which archive answers,
// damaged entries, the start-up pictures and the panic picture.

#include <gtest/gtest.h>

#include "graphics/packed_picture.h"
#include "graphics/picture_codecs_test.h"
#include "graphics/pictures.h"
#include "graphics/screen_update.h"
#include "script/registers.h"
#include "support/test_support.h"

namespace veskar {
namespace {

using test::FixtureGame;
using Bytes = std::vector<std::uint8_t>;

// A w by h picture filled with colour c.
Picture flat(int w, int h, Colour c) {
    Picture p(w, h);
    p.fill(c);
    return p;
}

// Assumes encoding succeeds: the result is dereferenced without a check.
Bytes packed(const Picture& p) { return *EncodePackedPicture(p); }
Bytes packedFlat(int w, int h, Colour c) { return packed(flat(w, h, c)); }

// An engine over a fixture game with every archive opened.
struct Loaded {
    explicit Loaded(FixtureGame& game) : rig(game.write()) {
        rig.engine.archives.LoadScriptIndexes();
        rig.engine.archives.OpenArchives({}, "NULL");
    }
    Pictures& pictures() { return rig.engine.pictures; }
    test::HeadlessRig rig;
};

constexpr Colour kRed = makeColour(255, 0, 0);
constexpr Colour kGreen = makeColour(0, 255, 0);
constexpr Colour kBlue = makeColour(0, 0, 255);

// Each name lives in one or more archives, and the case table gives the size and colour of the
// copy that must win. vk_gra3 beats vk_gra and vk_gra2 beats vk_gra. The vk_gjp JPEG beats the
// packed copy in vk_gra. The lookups ONLY1 and mixedcase show that names match without regard to
// case.
TEST(Pictures, SearchOrderOfThePictureArchives) {
    FixtureGame game;
    game.addScript("main", "\\\n")
        .addEntry("vk_gra.vsk", "both13", packedFlat(2, 2, kRed))
        .addEntry("vk_gra3.vsk", "both13", packedFlat(3, 1, kGreen))
        .addEntry("vk_gra.vsk", "both12", packedFlat(2, 2, kRed))
        .addEntry("vk_gra2.vsk", "both12", packedFlat(1, 1, kBlue))
        .addEntry("vk_gra.vsk", "only1", packedFlat(4, 2, kBlue))
        .addEntry("vk_gra.vsk", "jpegtoo", packedFlat(2, 2, kRed))
        .addEntry("vk_gjp.vsk", "jpegtoo", test::encodeJpeg(flat(16, 8, kGreen)))
        .addEntry("vk_gra2.vsk", "MixedCase", packedFlat(5, 1, kGreen));
    Loaded loaded(game);

    struct Case {
        const char* name;
        int w, h;
        Colour colour;
    };
    const Case cases[] = {{"both13", 3, 1, kGreen}, {"both12", 1, 1, kBlue},     {"only1", 4, 2, kBlue},
                          {"ONLY1", 4, 2, kBlue},   {"mixedcase", 5, 1, kGreen}, {"jpegtoo", 16, 8, kGreen}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at 7 by 7 so that the width and height checks show the load replaced the size.
        Picture target(7, 7);
        EXPECT_TRUE(loaded.pictures().PictureExists(c.name));
        ASSERT_TRUE(loaded.pictures().LoadPicture(c.name, target));
        EXPECT_EQ(target.width(), c.w);
        EXPECT_EQ(target.height(), c.h);
        const Colour got = target.pixel(c.w - 1, c.h - 1);
        // The three shifts take one 8-bit channel each. The tolerance of 6 leaves room for the
        // JPEG case, whose colours need not come back exact.
        for (int shift : {0, 8, 16})
            EXPECT_NEAR((got >> shift) & 0xFF, (c.colour >> shift) & 0xFF, 6) << shift;
    }
}

TEST(Pictures, MissingAndDamagedPicturesLeaveTheTarget) {
    Bytes cut = packedFlat(20, 20, kRed);
    // Drops the last 3 bytes of an otherwise valid packed picture.
    cut.resize(cut.size() - 3);
    Bytes wrongDepth = packedFlat(2, 2, kRed);
    // Rewrites byte 3 of a valid packed picture.
    wrongDepth[3] = 4;
    FixtureGame game;
    game.addScript("main", "\\\n")
        .addEntry("vk_gra.vsk", "cut", cut)
        .addEntry("vk_gra.vsk", "depth", wrongDepth)
        .addEntry("vk_gjp.vsk", "garbage", std::string_view("this is not a JPEG at all"));
    Loaded loaded(game);

    const Picture before = flat(3, 2, kBlue);
    // Each name must fail to load and leave the 3 by 2 blue target as it was. Only the damaged
    // entries report their name on stderr; a name no archive holds fails silently and does not
    // exist.
    for (const char* name : {"missing", "cut", "depth", "garbage"}) {
        SCOPED_TRACE(name);
        Picture target = before;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(loaded.pictures().LoadPicture(name, target));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(target, before);
        if (std::string_view(name) == "missing") {
            EXPECT_TRUE(err.empty()) << err;
            EXPECT_FALSE(loaded.pictures().PictureExists(name));
        } else {
            EXPECT_NE(err.find(name), std::string::npos) << err;
        }
    }
}

// The rule wipe's mask and the overlay, made at their first use, are the
// black screens they were when start-up made them.
TEST(Pictures, ScreensMadeAtFirstUseStartBlack) {
    FixtureGame game;
    game.addScript("main", "").addEntry("vk_gra.vsk", "other", packedFlat(2, 2, kRed));
    test::HeadlessRig rig(game.write());
    Engine& e = rig.engine;
    // FormCreate comes first so that the engine's screens and window exist before the transition
    // runs.
    e.FormCreate();
    const Colour before = makeColour(10, 20, 30), after = makeColour(200, 100, 40);

    // A wipe with no rule picture: every pixel turns together, ending on the new screen.
    e.pictures.prevScreen.fill(before);
    e.pictures.nextScreen.fill(after);
    // With no rule picture loaded, the wipe mask is made on demand as an 800-wide black picture.
    // The transition still ends with the window showing nextScreen.
    e.screen.RunTransition(5);
    EXPECT_EQ(e.pictures.wipeMask.width(), 800);
    EXPECT_EQ(e.pictures.wipeMask.pixel(799, 599), makeColour(0, 0, 0));
    EXPECT_EQ(rig.host.windowPicture().pixel(0, 0), after);
    EXPECT_EQ(rig.host.windowPicture().pixel(799, 599), after);

    // An overlay shown with no picture loaded: a black screen blended at its opacity.
    e.pictures.sceneBuffer.fill(makeColour(200, 200, 200));
    e.vars.S(reg::kOverlayOpacity) = 128;
    e.vars.S(reg::kOverlayX) = 550;
    e.vars.S(reg::kOverlayY) = 0;
    e.scene.DrawOverlay();
    EXPECT_EQ(e.pictures.overlayPicture.width(), 800);
    // Black blended at opacity 128 over 200 gives (200 * 128) >> 8 = 100 right of x = 550. Column
    // 549 lies left of the overlay and keeps 200.
    EXPECT_EQ(e.pictures.sceneBuffer.pixel(600, 10), makeColour(100, 100, 100));
    EXPECT_EQ(e.pictures.sceneBuffer.pixel(549, 10), makeColour(200, 200, 200));

    // A sprite slot whose picture is missing: a black, transparent slot of the
    // usual size, as start-up made it, and the scene under it untouched.
    e.scene.spr("NOSUCH,1");
    EXPECT_EQ(e.pictures.spritePicture[0].width(), 200);
    EXPECT_EQ(e.pictures.spriteMask[0].height(), 600);
    EXPECT_EQ(e.pictures.spriteMask[0].pixel(199, 599), makeColour(0, 0, 0));
}

TEST(Pictures, StartUpPictures) {
    FixtureGame game;
    game.addScript("main", "\\\n")
        .addEntry("vk_gra.vsk", "np01", packedFlat(4, 2, kRed))
        .addEntry("vk_gra.vsk", "np02", packedFlat(4, 2, kGreen))
        .addEntry("vk_gra.vsk", "np04", packedFlat(4, 2, kBlue))
        .addEntry("vk_gra.vsk", "sys_tw", packedFlat(6, 2, kGreen))
        .addEntry("vk_gra.vsk", "sys_sww", packedFlat(6, 2, kGreen))
        .addEntry("vk_gra.vsk", "sys_clickw", packedFlat(8, 2, kGreen));
    Loaded loaded(game);
    Pictures& p = loaded.pictures();

    // Only the five 800 by 600 working screens are made here.
    p.createScreenPictures();
    for (const Picture* screen : {&p.bgPicture, &p.sceneBuffer, &p.nextScreen, &p.prevScreen, &p.fxBuffer}) {
        EXPECT_EQ(screen->width(), 800);
        EXPECT_EQ(screen->height(), 600);
    }
    // What a game may never use is made at its first use.
    for (const Picture* later : {&p.wipeMask, &p.overlayPicture, &p.blackScreen, &p.loadScratch})
        EXPECT_TRUE(later->empty());
    // Every sprite slot, picture and mask alike, is still empty.
    for (int slot = 0; slot < kSpriteSlots; ++slot) {
        EXPECT_TRUE(p.spritePicture[slot].empty());
        EXPECT_TRUE(p.spriteMask[slot].empty());
    }
    EXPECT_TRUE(p.partsSheet.empty());

    GameDefinition definition;
    definition.SELECT_EXPAND = 0;
    // With SELECT_EXPAND at 0, sys_tw and sys_clickw load but sys_sww stays empty. Name plates
    // load from np01 upward until one is missing.
    p.loadSystemPictures(definition);
    EXPECT_EQ(p.namePlateCount, 2); // np03 is missing, so np04 is never loaded
    EXPECT_EQ(p.namePlates[1].pixel(0, 0), kGreen);
    // namePlates[1] is np02, hence green. Slot 3 stays empty, since np04 comes after the gap at
    // np03.
    EXPECT_TRUE(p.namePlates[3].empty());
    EXPECT_EQ(p.sys_tw.width(), 6);
    EXPECT_EQ(p.sys_clickw.width(), 8);
    EXPECT_TRUE(p.sys_sww.empty());

    definition.SELECT_EXPAND = 1;
    // Setting SELECT_EXPAND to 1 and loading again brings in sys_sww.
    p.loadSystemPictures(definition);
    EXPECT_EQ(p.sys_sww.width(), 6);
}

// All 60 plates exist, yet loading stops at 59.
TEST(Pictures, NamePlatesStopAfterFiftyNine) {
    FixtureGame game;
    game.addScript("main", "\\\n");
    for (int i = 1; i <= 60; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "np%02d", i);
        game.addEntry("vk_gra.vsk", name, packedFlat(1, 1, kRed));
    }
    Loaded loaded(game);
    loaded.pictures().loadSystemPictures(GameDefinition{});
    EXPECT_EQ(loaded.pictures().namePlateCount, 59);
}

TEST(Pictures, PanicPicture) {
    Picture small = flat(10, 4, kGreen);
    const Bytes bmp = test::encodeBmp(small);
    FixtureGame game;
    game.addScript("main", "\\\n")
        .addFile("panic.bmp", std::string_view(reinterpret_cast<const char*>(bmp.data()), bmp.size()));
    Loaded loaded(game);
    Picture target = flat(2, 2, kRed);
    // The 10 by 4 bitmap is drawn into an 800 by 600 target, whatever size the target had. Pixels
    // beyond the bitmap are black, as (10, 3) shows.
    ASSERT_TRUE(loaded.pictures().loadPanicPicture(target));
    EXPECT_EQ(target.width(), 800);
    EXPECT_EQ(target.height(), 600);
    EXPECT_EQ(target.pixel(9, 3), kGreen);
    EXPECT_EQ(target.pixel(10, 3), makeColour(0, 0, 0));

    FixtureGame broken;
    broken.addScript("main", "\\\n").addFile("panic.bmp", "BM not really");
    Loaded loadedBroken(broken);
    Picture untouched = flat(2, 2, kRed);
    testing::internal::CaptureStderr();
    // A file that is not a valid bitmap makes the load return false, name the file on stderr, and
    // leave the 2 by 2 red target untouched.
    EXPECT_FALSE(loadedBroken.pictures().loadPanicPicture(untouched));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("panic.bmp"), std::string::npos);
    EXPECT_EQ(untouched, flat(2, 2, kRed));
}

} // namespace
} // namespace veskar
