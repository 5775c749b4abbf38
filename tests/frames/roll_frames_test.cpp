// Reference frames of the closing sequences, drawn with the font pinned to
// one file: a roll caption half-way through its fade into the box, and the
// end roll with its credits half-way up, softened at the column's top.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frames/frame_runner.h"
#include "support/fixture_game.h"

namespace veskar {
namespace {

using frames::packed;
using frames::Shot;

constexpr const char* kFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// A sunset of bands with a dark sea below, so that a blend shows on both.
Picture evening(int shift) {
    Picture p(800, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const int band = ((x + shift) / 50 + y / 40) % 2;
            p.setPixel(x, y,
                       y < 380 ? makeColour(230 - y / 3, 120 + band * 40, 60 + y / 4)
                               : makeColour(20, 30 + band * 20, 70 + (y - 380) / 4));
        }
    return p;
}

TEST(RollFrames, CaptionMidFadeAndEndRollMidScroll) {
    ASSERT_TRUE(std::filesystem::exists(kFontFile))
        << kFontFile << " is missing (Debian package fonts-ipafont-gothic); the frames are drawn with it";
    test::FixtureGame game;
    game.addScript("main", "@roll R1\n@bg P2 1\n@special 5\n@sleep 30000\n");
    game.addScript("R1", "*GRA P1,0\n*WIN 100,400,700,560\n*CENTER X\n灯台の灯は\n今夜も海を照らす\n"
                         "*PUT 1\n*RESET\n*WAIT 20\n*ERA 1\n");
    game.addScript("endroll",
                   "20\nA,1\n*\n　　 灯台守の夜\n\n　　 ［絵］\n　　 Veskar\n　　 ありがとう\n*\n");
    game.addEntry("vk_gra.vsk", "P1", packed(evening(0)));
    game.addEntry("vk_gra.vsk", "P2", packed(evening(25)));

    frames::RunOptions options;
    options.extraArgs = {"--font", kFontFile};
    frames::runAndCompare(game.write(), {{520, "roll-caption-mid-fade"}, {9800, "endroll-mid-scroll"}},
                          options);
}

} // namespace
} // namespace veskar
