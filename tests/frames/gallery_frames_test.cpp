// Reference frames of the gallery viewer, one view of each type in a small
// game: a picture gallery with a seen, a locked and a partly named entry, its
// percentage and a thumbnail under the pointer; a scene list with the
// caption of the scene under the pointer and a locked scene; a music list
// with its playing track; and a music room while its track pulses.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "frames/frame_runner.h"
#include "support/fixture_game.h"

namespace veskar {
namespace {

using frames::packed;
using frames::Shot;

constexpr const char* kFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

constexpr const char* kConfig = R"(TITLE:Gallery frames
MAKER_REG:Software\Veskar
GAME_ID:galleryframes
FONT_NAME:ＭＳ ゴシック
FONT_SIZE:20
TX_PITCH_X:13
END
)";

// Every view shares one layout: three thumbnails of 120 x 90, the page
// buttons along the bottom and four mode buttons.
constexpr const char* kView = R"(:VIEW_0
{
M1:0,560,80,600
M2:100,560,180,600
M3:200,560,280,600
M4:300,560,380,600
}
:VIEW_1
{
TYPE:0
SET:1
GRA:PG,PGL
PLATE:LOCK
THM_SIZE:120,90
PREV:500,560,580,600
NEXT:600,560,680,600
EXIT:700,560,780,600
PER_NUM:DIG
PER_POS:600,40
1:40,40
2:200,40
3:360,40
}
{
1:A01
2:A02,A03
3:B01
}
:VIEW_2
{
TYPE:1
SET:1
GRA:PG,PGL
PLATE:LOCK
THM_SIZE:120,90
CAPTION:100,300,700,350
EXIT:700,560,780,600
1:40,40
2:200,40
}
{
1:5,SCN1,灯台の夕暮れ
2:6,SCN2,嵐の夜
}
:VIEW_3
{
TYPE:2
SET:1
GRA:PG,PGL
THM_SIZE:120,90
EXIT:700,560,780,600
1:40,40
2:200,40
}
{
1:1
2:2
}
:VIEW_4
{
TYPE:3
SET:1
GRA:PG,PGL
THM_SIZE:120,90
PREV:500,560,580,600
NEXT:600,560,680,600
EXIT:700,560,780,600
1:40,40
2:200,40
}
{
}
)";

constexpr std::array<std::array<int, 2>, 3> kSlots{{{40, 40}, {200, 40}, {360, 40}}};
constexpr std::array<std::array<int, 4>, 7> kButtons{{{0, 560, 80, 600},
                                                      {100, 560, 180, 600},
                                                      {200, 560, 280, 600},
                                                      {300, 560, 380, 600},
                                                      {500, 560, 580, 600},
                                                      {600, 560, 680, 600},
                                                      {700, 560, 780, 600}}};

void fillRect(Picture& p, int x0, int y0, int x1, int y1, Colour c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            p.setPixel(x, y, c);
}

// The page: stripes in each thumbnail so that a highlight or a plate shows.
Picture page(bool lit) {
    Picture p(800, 600);
    p.fill(makeColour(20, 30, 70));
    const std::array<Colour, 3> tints{makeColour(200, 90, 60), makeColour(60, 160, 90),
                                      makeColour(80, 110, 220)};
    for (std::size_t i = 0; i < kSlots.size(); ++i) {
        const auto [x, y] = kSlots[i];
        for (int r = 0; r < 90; ++r)
            for (int c = 0; c < 120; ++c) {
                const Colour base = (r / 10) % 2 ? tints[i] : makeColour(30, 30, 30);
                const int k = lit ? 1 : 2;
                p.setPixel(
                    x + c, y + r,
                    makeColour((base & 0xFF) / k, ((base >> 8) & 0xFF) / k, ((base >> 16) & 0xFF) / k));
            }
    }
    for (const auto& b : kButtons)
        fillRect(p, b[0], b[1], b[2], b[3], lit ? makeColour(240, 200, 80) : makeColour(110, 110, 130));
    return p;
}

// Left half a grey plate with a dark bar, right half its mask (opaque).
Picture lockPlate() {
    Picture p(240, 90);
    fillRect(p, 0, 0, 120, 90, makeColour(70, 70, 80));
    fillRect(p, 40, 30, 80, 60, makeColour(20, 20, 20));
    fillRect(p, 120, 0, 240, 90, 0xFFFFFF);
    return p;
}

// Digits 0 ... 9 in bands of 16 x 20 as seven segments, masks on the right.
Picture digitSheet() {
    static constexpr const char* kSegments[10] = {"abcdef", "bc",     "abged", "abgcd",   "fgbc",
                                                  "afgcd",  "afgedc", "abc",   "abcdefg", "abcdfg"};
    Picture p(32, 200);
    for (int d = 0; d < 10; ++d)
        for (const char* s = kSegments[d]; *s; ++s)
            for (int half = 0; half < 2; ++half) {
                const int x = 2 + 16 * half, y = 20 * d + 2;
                const Colour c = half ? 0xFFFFFF : makeColour(250, 250, 200);
                switch (*s) {
                case 'a':
                    fillRect(p, x, y, x + 10, y + 2, c);
                    break;
                case 'b':
                    fillRect(p, x + 8, y, x + 10, y + 8, c);
                    break;
                case 'c':
                    fillRect(p, x + 8, y + 8, x + 10, y + 16, c);
                    break;
                case 'd':
                    fillRect(p, x, y + 14, x + 10, y + 16, c);
                    break;
                case 'e':
                    fillRect(p, x, y + 8, x + 2, y + 16, c);
                    break;
                case 'f':
                    fillRect(p, x, y, x + 2, y + 8, c);
                    break;
                default:
                    fillRect(p, x, y + 7, x + 10, y + 9, c);
                    break;
                }
            }
    return p;
}

TEST(GalleryFrames, EachViewTypeWithLockedEntriesAndHover) {
    ASSERT_TRUE(std::filesystem::exists(kFontFile)) << kFontFile << " is missing (fonts-ipafont-gothic)";
    test::FixtureGame game;
    game.addScript("_config", kConfig);
    game.addScript("view", kView);
    game.addScript("main", "*bg A01\n!E005=1\n*viewer VIEW_1\n*sleep 100000\n");
    game.addEntry("vk_gra.vsk", "PG", packed(page(false)));
    game.addEntry("vk_gra.vsk", "PGL", packed(page(true)));
    game.addEntry("vk_gra.vsk", "LOCK", packed(lockPlate()));
    game.addEntry("vk_gra.vsk", "DIG", packed(digitSheet()));
    Picture a01(800, 600);
    a01.fill(makeColour(150, 60, 40));
    game.addEntry("vk_gra.vsk", "A01", packed(a01));
    const std::string input = "300 move 100 85\n"
                              "1000 move 140 580\n1100 click left 140 580\n"
                              "1400 move 100 85\n"
                              "2000 move 240 580\n2100 click left 240 580\n"
                              "2400 move 100 85\n2500 click left 100 85\n2600 move 450 400\n"
                              "3000 move 340 580\n3100 click left 340 580\n"
                              "3400 move 260 85\n3500 click left 260 85\n3600 move 450 400\n";
    frames::runAndCompare(game.write(),
                          {{500, "gallery-pictures-hover"},
                           {1700, "gallery-scenes-caption"},
                           {2560, "gallery-music-list-playing"},
                           {4300, "gallery-music-room-pulse"}},
                          {.input = input, .extraArgs = {"--font", kFontFile}});
}

} // namespace
} // namespace veskar
