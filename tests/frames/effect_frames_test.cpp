// Reference frames of the moving things: an effect's tint mid-way and at its
// end, a background animation after several passes, a symbol, sprites
// sliding mid-way, a plain animation with a patch applied, a doubled frame,
// an object stamped and erased, and a scroll mid-way. Every state is held
// long enough that each frame is taken well inside it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frames/frame_runner.h"
#include "graphics/animation_entry.h"
#include "graphics/jpeg_encoder.h"
#include "support/fixture_game.h"

namespace veskar {
namespace {

using frames::packed;
using frames::Shot;

// Diagonal bands of two colours, so that any shift or blend shows.
Picture bands(Colour a, Colour b, int width, int height, int period) {
    Picture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.setPixel(x, y, ((x + y) / period) % 2 ? a : b);
    return p;
}

// Picture and mask side by side (sideways) or one over the other.
Picture withMask(const Picture& picture, bool sideways) {
    Picture p(sideways ? 2 * picture.width() : picture.width(),
              sideways ? picture.height() : 2 * picture.height());
    p.copyFrom(picture, 0, 0, picture.width(), picture.height(), 0, 0);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const double dx = (x - picture.width() / 2.0) / (picture.width() / 2.0);
            const double dy = (y - picture.height() / 2.0) / (picture.height() / 2.0);
            const int m = dx * dx + dy * dy <= 1.0 ? 255 : 0;
            p.setPixel(sideways ? picture.width() + x : x, sideways ? y : picture.height() + y,
                       makeColour(m, m, m));
        }
    return p;
}

void addMaterial(test::FixtureGame& game) {
    game.addScript("effect",
                   ":TINT\nF000,100,F,100,FGG08,100,FGG08,100,FGG08,100,FGG08,100,FGG08,100,FGG08,100\n");
    game.addEntry("vk_gra.vsk", "A01",
                  packed(bands(makeColour(40, 70, 140), makeColour(200, 170, 90), 800, 600, 40)));
    game.addEntry("vk_gra.vsk", "F01",
                  packed(bands(makeColour(20, 20, 20), makeColour(90, 160, 90), 800, 600, 30)));
    game.addEntry("vk_gra.vsk", "F02",
                  packed(bands(makeColour(20, 20, 20), makeColour(160, 90, 160), 800, 600, 30)));
    game.addEntry("vk_gra.vsk", "DROP",
                  packed(withMask(bands(makeColour(120, 200, 255), 0xFFFFFF, 32, 40, 6), true)));
    game.addEntry("vk_gra.vsk", "STAR",
                  packed(withMask(bands(makeColour(255, 220, 0), 0x2020F0, 64, 64, 8), false)));
    // The tall picture darkens row by row, with a light line every 64 rows.
    Picture tall(800, 700);
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 800; ++x)
            tall.setPixel(x, y, y % 64 < 4 ? makeColour(250, 250, 250) : makeColour(255 - y / 3, 120, y / 3));
    game.addEntry("vk_gra.vsk", "TALL", packed(tall));
    Picture figure = bands(makeColour(200, 40, 40), makeColour(250, 200, 200), 120, 300, 20);
    game.addEntry("vk_gra.vsk", "B01", packed(figure));
    Picture mask(120, 300);
    mask.fill(0xFFFFFF);
    game.addEntry("vk_gra.vsk", "M01", packed(mask));

    const Picture full = bands(makeColour(250, 120, 30), makeColour(30, 60, 90), 320, 240, 16);
    const Picture patch = bands(0xFFFFFF, makeColour(0, 0, 0), 64, 48, 4);
    // Catch-up frames draw nothing while nothing was dropped: each state holds.
    const AnimationFrameData hold{AnimationFrameKind::CatchUp, 0, 0, {}};
    std::vector<AnimationFrameData> plainFrames(16, hold);
    plainFrames[0] = {AnimationFrameKind::Full, 0, 0, EncodeJpeg(full)};
    plainFrames[8] = {AnimationFrameKind::Patch, 100, 80, EncodeJpeg(patch)};
    const auto plain = writeAnimationEntry(100, 320, 240, plainFrames, {});
    game.addEntry("vk_anim.vsk", "PLAIN", std::span<const std::uint8_t>(plain));
    std::vector<AnimationFrameData> doubledFrames(10, hold);
    doubledFrames[0] = {AnimationFrameKind::Full, 0, 0,
                        EncodeJpeg(bands(makeColour(60, 200, 220), makeColour(20, 20, 60), 400, 300, 9))};
    const auto doubled = writeAnimationEntry(100, 400, 300, doubledFrames, {});
    game.addEntry("vk_anim.vsk", "DOUBLE", std::span<const std::uint8_t>(doubled));
}

// Taken well inside each state (read off a run with a frame every 200 ms).
const std::vector<std::pair<std::uint32_t, std::string>> kEffectShots = {
    {1000, "effect-tint"},
    {1600, "effect-end"},
    {2200, "bg-anim-second-frame"},
    {2600, "bg-anim-next-pass"},
    {3200, "symbol"},
    {4400, "sprmv-midway"},
    {6600, "anim-plain-full-frame"},
    {7600, "anim-plain-patched"},
    {9000, "anim-doubled"},
    {10000, "object-stamped"},
    {10400, "object-erased"},
    {11500, "scroll-midway"},
};

TEST(EffectFrames, EachEffectMidWayAndAtItsEnd) {
    const std::string script =
        "@bg A01\n@sleep 500\n"
        "@effect TINT\n@sleep 500\n"
        "@bg_anim 25,F01,F02\n@sleep 1600\n@bg_anim END\n@sleep 500\n"
        "@manpu DROP,0,100,100\n@sleep 1000\n"
        "@sprmv B01,600,0,60\n@sleep 500\n"
        "@anim PLAIN,100,100,0\n@sleep 500\n"
        "@animq DOUBLE,0,0,0\n@sleep 500\n@bg A01\n@sleep 300\n"
        "@obj_load 0,STAR\n@obj_set 0,300,300\n@sleep 500\n@obj_era 0,300,300\n@sleep 500\n"
        "@scroll TALL,0,20,0\n@sleep 1000\n";
    test::FixtureGame game;
    game.addScript("main", script);
    addMaterial(game);
    std::vector<Shot> shots;
    for (const auto& [time, name] : kEffectShots)
        shots.push_back({time, name});

    frames::runAndCompare(game.write(), shots);
}

} // namespace
} // namespace veskar
