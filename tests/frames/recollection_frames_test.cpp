// The recollection menu's frames: the menu as it opens with an unlocked
// group, a locked scene's empty cell and the list selector; then a scene
// dragged into the slot's panel with the pointer over it.

#include <gtest/gtest.h>

#include <filesystem>

#include "frames/frame_runner.h"
#include "support/fixture_game.h"

namespace veskar {
namespace {

constexpr const char* kFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

Picture plain(int w, int h, Colour c) {
    Picture p(w, h);
    p.fill(c);
    return p;
}

// The lit copy differs everywhere, so each control copied from it shows.
Picture menuPicture(bool lit) {
    Picture p = plain(800, 600, lit ? makeColour(150, 110, 30) : makeColour(20, 30, 60));
    for (int y = 150; y < 580; ++y)
        for (int x = 20; x < 545; ++x)
            p.setPixel(x, y, makeColour(10, 14, 28));
    return p;
}

// Two lists in the first category: the selector's plain column is grey, its
// lit one white.
Picture selector() {
    Picture p = plain(40, 92, makeColour(120, 120, 120));
    for (int y = 0; y < 92; ++y)
        for (int x = 20; x < 40; ++x)
            p.setPixel(x, y, makeColour(250, 250, 250));
    return p;
}

TEST(RecollectionFrames, MenuAndAScenePointedAtInTheSlot) {
    if (!std::filesystem::exists(kFontFile))
        GTEST_SKIP() << kFontFile << " is missing (fonts-ipafont-gothic)";
    test::FixtureGame game;
    game.addScript("main", "*call sa\n*call sb\n*kaisou\n*exitgame\n")
        .addScript("sa", "*end\n")
        .addScript("sb", "*end\n")
        .addScript("sys_flashbak", ":SETTING\nL1,L2\nL3\n:L1\n*Head\nScene A,SA\nLocked,SC\nScene B,SB\n"
                                   ":L2\nScene D,SD\n:L3\n:END\n")
        .addEntry("vk_gra.vsk", "ss_kaiso", frames::packed(menuPicture(false)))
        .addEntry("vk_gra.vsk", "ss_kaiso2", frames::packed(menuPicture(true)))
        .addEntry("vk_gra.vsk", "ss_kaiso_p", frames::packed(selector()));
    const auto dir = game.write();
    frames::RunOptions options;
    options.extraArgs = {"--font", kFontFile, "--seed", "0"};
    // Scene B (cell 5, text at 357, 170) into the panel's first row, then
    // the pointer over that row.
    options.input = "500 move 370 175\n520 press left 370 175\n600 move 600 170\n620 release left 600 170\n"
                    "700 move 600 165\n";
    frames::runAndCompare(dir, {{300, "recollection-menu"}, {800, "recollection-slot-hover"}}, options);
}

} // namespace
} // namespace veskar
