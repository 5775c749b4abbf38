// Reference frames of the selection tree: a small game shows a tree over a
// background, with the font pinned to one file; the pointer lights a top bar,
// which opens its sub level, then a bar of the sub level.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "frames/frame_runner.h"
#include "support/fixture_game.h"

namespace veskar {
namespace {

using frames::packed;

constexpr const char* kFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

constexpr const char* kConfig = "TITLE:Tree frames\n"
                                "MAKER_REG:Software\\Veskar\n"
                                "GAME_ID:treeframes\n"
                                "FONT_NAME:ＭＳ ゴシック\n"
                                "FONT_SIZE:20\n"
                                "TX_PITCH_X:13\n"
                                "TX_PITCH_Y:34\n"
                                "END\n";

// T bits 1-3 are set; 4 is not, so the second chapter's last scene stays hidden.
constexpr const char* kTrees = "灯台の記録,0,\n"
                               "第一夜,1,\n"
                               " 岬の景色,1,scene\n"
                               " 塔の上,2,scene:tower\n"
                               "  階段の途中,2,scene\n"
                               " 夜の見張り,3,scene:watch\n"
                               "第二夜,2,\n"
                               " 嵐の夜,2,scene\n"
                               " 夜明け,4,scene\n"
                               "おわる,1,scene:end\n"
                               "END\n";

int clampByte(double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); }

// Signed distance to the edge of a rounded rectangle (negative inside).
double roundedRectDistance(double x, double y, double w, double h, double radius) {
    const double qx = std::abs(x - w / 2) - (w / 2 - radius);
    const double qy = std::abs(y - h / 2) - (h / 2 - radius);
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
}

// A rounded shape over its mask: `fill` by row, a rim of `rim`, the body at
// `opacity`.
Picture rounded(int w, int h, double radius, Colour top, Colour bottom, Colour rim, double opacity) {
    Picture p(w, 2 * h);
    auto channel = [](Colour c, int shift) { return static_cast<int>(c >> shift & 0xFF); };
    for (int y = 0; y < h; ++y) {
        const double t = static_cast<double>(y) / h;
        for (int x = 0; x < w; ++x) {
            const double d = roundedRectDistance(x + 0.5, y + 0.5, w, h, radius);
            const bool edge = d > -3;
            p.setPixel(
                x, y,
                edge
                    ? rim
                    : makeColour(clampByte(channel(top, 0) + (channel(bottom, 0) - channel(top, 0)) * t),
                                 clampByte(channel(top, 8) + (channel(bottom, 8) - channel(top, 8)) * t),
                                 clampByte(channel(top, 16) + (channel(bottom, 16) - channel(top, 16)) * t)));
            const int m = clampByte(std::clamp(0.5 - d, 0.0, 1.0) * (edge ? 240 : 255 * opacity));
            p.setPixel(x, h + y, makeColour(m, m, m));
        }
    }
    return p;
}

// The sea at dusk, for the panel to stand over.
Picture background() {
    Picture p(800, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const double t = y / 600.0;
            p.setPixel(x, y,
                       y < 360 ? makeColour(clampByte(200 - 120 * t), clampByte(110 - 40 * t),
                                            clampByte(90 + 60 * t))
                               : makeColour(20, clampByte(60 + (x % 40 < 20 ? 10 : 0)), 100));
        }
    return p;
}

TEST(TreeFrames, ALitTopBarWithItsSubLevelAndALitSubBar) {
    ASSERT_TRUE(std::filesystem::exists(kFontFile))
        << kFontFile << " is missing (Debian package fonts-ipafont-gothic); the frames are drawn with it";
    test::FixtureGame game;
    game.addScript("_config", kConfig);
    game.addScript("seltree", kTrees);
    game.addScript("main", "*calc T0001=1;T0002=1;T0003=1\n*bg A01\n*seltree 0\n*sleep 100000\n");
    game.addScript("scene", "*end\n");
    game.addEntry("vk_gra.vsk", "A01", packed(background()));
    game.addEntry("vk_gra.vsk", "treelv0",
                  packed(rounded(722, 578, 24, makeColour(24, 36, 72), makeColour(8, 14, 36),
                                 makeColour(150, 180, 230), 0.8)));
    const Colour rim = makeColour(150, 190, 240), litRim = makeColour(230, 170, 60);
    game.addEntry("vk_gra.vsk", "tree1a",
                  packed(rounded(262, 38, 15, makeColour(150, 110, 50), makeColour(80, 50, 20), rim, 0.92)));
    game.addEntry(
        "vk_gra.vsk", "tree1b",
        packed(rounded(262, 38, 15, makeColour(255, 248, 214), makeColour(240, 214, 150), litRim, 0.92)));
    game.addEntry("vk_gra.vsk", "tree2a",
                  packed(rounded(262, 38, 15, makeColour(44, 76, 140), makeColour(14, 30, 76), rim, 0.92)));
    game.addEntry(
        "vk_gra.vsk", "tree2b",
        packed(rounded(262, 38, 15, makeColour(255, 252, 236), makeColour(226, 230, 244), litRim, 0.92)));
    frames::RunOptions options;
    options.extraArgs = {"--font", kFontFile};
    // First top bar (y 113-153), then the second bar of its sub level (y 154-194).
    options.input = "600 move 300 133\n900 move 600 174\n";
    frames::runAndCompare(game.write(), {{800, "tree-top-lit-sub-open"}, {1100, "tree-sub-lit"}}, options);
}

} // namespace
} // namespace veskar
