/*
 * Builds the look-back fixture game in memory and starts an engine on it. The constructor stores a
 * config, a generated script, procedurally drawn pictures packed into the graphics archive and two
 * sine-tone voices encoded as Ogg, writes the game out, creates a HeadlessRig over that folder,
 * then runs FormCreate and one AppIdle. After that, toWait, click and throughWaits step the
 * interpreter by hand from one click wait to the next; they need the constructor to have run,
 * since it loads main.
 */
#include "support/look_back_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "graphics/packed_picture.h"
#include "support/ogg_encoder.h"

namespace veskar::test {

namespace {

// The TXW_* geometry matches kLookBackWindowX/Y/W/H. The constructor searches for the exact text
// "TXW_SIZE_X:" followed by kLookBackWindowW to put another width in its place, so that value must
// stay equal to the constant.
constexpr const char* kConfig = R"(;look back game
TITLE:Look back
MAKER_REG:Software\Veskar
GAME_ID:lookback
TXW_OFS_X:40
TXW_OFS_Y:440
TXW_SIZE_X:672
TXW_SIZE_Y:150
TXW_COLOR_R:0
TXW_COLOR_G:16
TXW_COLOR_B:48
TXW_ALPHA:192
TXW_ALPHA2:160
FONT_NAME:ＭＳ ゴシック
NP_OFS_X:48
NP_OFS_Y:444
NP_SZ_X:200
NP_SZ_Y:40
TX_OFS_X:24
TX_OFS_Y:8
TX_PITCH_X:13
TX_PITCH_Y:34
MOJI_MAX_X:46
MOJI_MAX_Y:4
TX2_OFS_X:60
TX2_OFS_Y:50
TX2_PITCH_X:13
TX2_PITCH_Y:36
MOJI_MAX2_X:52
MOJI_MAX2_Y:14
CLICK_WAIT_OFS_X:680
CLICK_WAIT_OFS_Y:556
CLICK_WAIT_SIZE_X:24
CLICK_WAIT_SIZE_Y:24
CLICK_WAIT_PAT:1
CLICK_WAIT_TIMING:1
NAME:1,ナギ,G84
END
)";

// Rounds to the nearest integer, then holds the result to a byte. For example, the sky's blue at t
// = 0.598 is 130 - 17.9 = 112.1, which gives 112.
int clampByte(double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); }
Colour grey(int v) { return makeColour(v, v, v); }

// Unwraps the encoder's result into the bytes stored as an archive entry.
std::vector<std::uint8_t> packed(const Picture& p) { return *EncodePackedPicture(p); }

// Evening sea: a sky gradient over darker water, and a moon.
Picture sea() {
    // An 800 x 600 picture with no mask half, used as a background.
    Picture p(800, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            // t runs from 0 at the top to just under 1 at the bottom. The sky goes from (70, 50,
            // 130) at row 0 to about (160, 98, 112) at row 359. The water starts at (20, 52, 86)
            // on row 360.
            const double t = y / 600.0;
            Colour c =
                y < 360 ? makeColour(clampByte(70 + 150 * t), clampByte(50 + 80 * t), clampByte(130 - 30 * t))
                        : makeColour(20, clampByte(70 - 30 * t), clampByte(110 - 40 * t));
            // A disc of radius 60 centred at (600, 150) is painted over the sky.
            const double dx = x - 600.0, dy = y - 150.0;
            if (dx * dx + dy * dy < 60.0 * 60.0) c = makeColour(250, 240, 210);
            p.setPixel(x, y, c);
        }
    return p;
}

// A figure: a head over a body, on a separate mask.
Picture girl(bool mask) {
    Picture p(160, 360);
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 160; ++x) {
            // The head is a circle of radius 45 centred at (80, 70). Below row 110 the body widens
            // by one pixel each side every 5 rows from a half-width of 30, so by row 359 it is 79
            // wide on each side.
            const double hx = x - 80.0, hy = y - 70.0;
            const bool head = hx * hx + hy * hy < 45.0 * 45.0;
            const bool body = y > 110 && std::abs(x - 80) < 30 + (y - 110) / 5;
            // The colour picture fills every pixel, the body colour everywhere but the head. The
            // figure's outline comes only from the mask (255 on head or body, 0 elsewhere).
            if (mask)
                p.setPixel(x, y, grey(head || body ? 255 : 0));
            else
                p.setPixel(x, y, head ? makeColour(250, 215, 190) : makeColour(200, 60, 90));
        }
    return p;
}

// The window: a navy panel, its mask below it.
Picture windowPicture(int width) {
    // The colour panel fills the top kLookBackWindowH rows and its mask the rows below, the same
    // stacked layout the message window reads from sys_tw. The border is 3 pixels wide, opaque at
    // 230 in the mask, and the inside is 160.
    Picture p(width, 2 * kLookBackWindowH);
    for (int y = 0; y < kLookBackWindowH; ++y)
        for (int x = 0; x < width; ++x) {
            const bool border = x < 3 || y < 3 || x >= width - 3 || y >= kLookBackWindowH - 3;
            p.setPixel(x, y, border ? makeColour(150, 180, 230) : makeColour(10, 30, 70));
            p.setPixel(x, kLookBackWindowH + y, grey(border ? 230 : 160));
        }
    return p;
}

// A 40 x 28 button with rounded corners in one of three looks; `marks`
// stripes tell the buttons apart.
void drawButton(Picture& sheet, int top, int state, int marks) {
    // Each state gets its own face colour: dark blue, light blue or yellow.
    const Colour face = state == 0   ? makeColour(60, 80, 120)
                        : state == 1 ? makeColour(90, 150, 220)
                                     : makeColour(250, 200, 60);
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 40; ++x) {
            // A 3 x 3 square at each corner is masked to 0, which rounds the button.
            const bool corner = (x < 3 || x > 36) && (y < 3 || y > 24);
            // Stripes are 3 pixels wide every 6 pixels from x = 8, on rows 9 to 18. With marks = 5
            // they cover x 8-10, 14-16, 20-22, 26-28 and 32-34.
            const bool mark = y >= 9 && y < 19 && x >= 8 && (x - 8) % 6 < 3 && (x - 8) / 6 < marks;
            sheet.setPixel(x, top + y, mark ? makeColour(255, 255, 255) : face);
            // The mask sits in the right half, columns 40 to 79, beside the image.
            sheet.setPixel(40 + x, top + y, grey(corner ? 0 : 230));
        }
}

Picture columnSheet() {
    // Each state takes a band of 150 rows holding five 28-row buttons at 30-row steps, leaving
    // 2-row gaps. State 2's fifth button starts at row 300 + 120 = 420 and ends at 447.
    Picture p(80, 450);
    const int tops[5] = {0, 30, 60, 90, 120};
    for (int state = 0; state < 3; ++state)
        for (int b = 0; b < 5; ++b)
            drawButton(p, tops[b] + 150 * state, state, b + 1);
    return p;
}

Picture windowButtonSheet() {
    // Three buttons (normal, lit, pressed) are stacked with no gap, each with a single stripe.
    Picture p(80, 84);
    for (int state = 0; state < 3; ++state)
        drawButton(p, 28 * state, state, 1);
    return p;
}

// The auto gauge's frame (24 x 160, mask on the right) and one segment.
Picture autobar() {
    // The mask half is 255 on the 2-pixel edge and 140 inside, so the gauge's inside shows the
    // scene partly through.
    Picture p(48, 160);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 24; ++x) {
            const bool edge = x < 2 || x > 21 || y < 2 || y > 157;
            p.setPixel(x, y, edge ? makeColour(220, 220, 240) : makeColour(20, 20, 40));
            p.setPixel(24 + x, y, grey(edge ? 255 : 140));
        }
    return p;
}

Picture autoSegment() {
    // A flat green block with no mask half.
    Picture p(16, 6);
    p.fill(makeColour(80, 230, 120));
    return p;
}

// The log's scroll bar sheet: the track, arrows lit, arrows pressed, mask.
Picture scrollBar() {
    // Four 32-wide columns: the track, the lit arrows, the pressed arrows, and the mask.
    Picture p(128, 574);
    const auto arrow = [](int x, int y, bool up) {
        // The up arrow counts rows down from y = 4 and the down arrow counts rows up from y = 569,
        // giving 10 rows each. The width test centres on x = 15.5: row 0 covers x 15-16, and row 9
        // covers x 6-25.
        const int row = up ? y - 4 : 569 - y;
        return row >= 0 && row < 10 && std::abs(2 * x - 31) <= 2 * row + 1;
    };
    for (int y = 0; y < 574; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool onArrow = (y < 18 && arrow(x, y, true)) || (y >= 554 && arrow(x, y, false));
            // The top 18 and bottom 20 rows are the arrow buttons. Their mask is fully opaque,
            // while the track between them is 200 in x 11-20 and 60 elsewhere.
            const bool arrowRows = y < 18 || y >= 554;
            p.setPixel(x, y, onArrow ? makeColour(200, 200, 220) : makeColour(50, 50, 70));
            p.setPixel(32 + x, y, onArrow ? makeColour(120, 200, 255) : makeColour(70, 70, 100));
            p.setPixel(64 + x, y, onArrow ? makeColour(255, 160, 60) : makeColour(90, 60, 40));
            p.setPixel(96 + x, y, grey(arrowRows ? 255 : x > 10 && x < 21 ? 200 : 60));
        }
    return p;
}

Picture thumb() {
    // A flat 24 x 28 thumb whose mask clears only a 2 x 2 square at each corner.
    Picture p(48, 28);
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 24; ++x) {
            p.setPixel(x, y, makeColour(180, 190, 230));
            p.setPixel(24 + x, y, grey((x < 2 || x > 21) && (y < 2 || y > 25) ? 0 : 240));
        }
    return p;
}

// A speaker: a box and a cone, image above mask.
Picture speaker(bool lit) {
    // The image half is one flat colour, blue or yellow when lit. The speaker's shape comes only
    // from the mask in rows 16 to 31.
    Picture p(24, 32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            const bool box = x >= 3 && x < 8 && y >= 5 && y < 11;
            // The cone widens with x: at x = 8 it covers rows 6-9, and at x = 14 rows 3-12.
            const bool cone = x >= 8 && x < 15 && std::abs(2 * y - 15) <= x - 4;
            const bool wave = x >= 17 && x < 19 && y >= 3 && y < 13;
            p.setPixel(x, y, lit ? makeColour(255, 220, 90) : makeColour(170, 200, 255));
            p.setPixel(x, 16 + y, grey(box || cone || wave ? 255 : 0));
        }
    return p;
}

} // namespace

// The two opening assignments set S000 and S028. S028 = 1 is what HideMessageWindow needs to hide
// the window. A line of "\" ends a page, and page 2's lone "=" line is its mid-page wait.
std::string lookBackScript(int extraPages) {
    std::string s =
        "!S000=0\n!S028=1\n*bg bg_sea\n*spr c_girl\n*cv V001\n>ナギ\nこんばんは、一ページ目です。\n\\\n"
        "*bg S048\n二ページ目、待ってから\n=\n続きます。\n\\\n"
        "*bg bg_sea\n*spr c_girl,c_girl\n*cv V002\n>ナギ\n三ページ目、ふたり並んで。\n\\\n";
    for (int i = 1; i <= extraPages; ++i) {
        char line[64];
        // "%02d" gives "行07" for page 7. The line is 23 bytes in UTF-8, well within the 64-byte
        // buffer even for three-digit numbers.
        std::snprintf(line, sizeof line, "行%02dの文です。\n\\\n", i);
        s += line;
    }
    // The last page's colour background comes after any extra pages.
    return s + "*bg S004\nおしまい。\n\\\n";
}

// A width other than the default changes the config's TXW_SIZE_X and the sys_tw picture together,
// so the two agree. sys_tw1 is a blank picture of the same size.
LookBackGame::LookBackGame(int extraPages, FontSource* fonts, int windowWidth) {
    std::string config = kConfig;
    const std::string width = "TXW_SIZE_X:" + std::to_string(kLookBackWindowW);
    // When windowWidth equals kLookBackWindowW, this puts back the same text.
    config.replace(config.find(width), width.size(), "TXW_SIZE_X:" + std::to_string(windowWidth));
    game.addScript("_config", config).addScript("main", lookBackScript(extraPages));
    game.addEntry("vk_gra.vsk", "bg_sea", packed(sea()));
    game.addEntry("vk_gra.vsk", "c_girl", packed(girl(false)));
    game.addEntry("vk_gra.vsk", "m_girl", packed(girl(true)));
    game.addEntry("vk_gra.vsk", "sys_tw", packed(windowPicture(windowWidth)));
    game.addEntry("vk_gra.vsk", "sys_tw1", packed(Picture(windowWidth, kLookBackWindowH)));
    game.addEntry("vk_gra.vsk", "sys_qbtn", packed(columnSheet()));
    game.addEntry("vk_gra.vsk", "sys_qbtn2", packed(windowButtonSheet()));
    game.addEntry("vk_gra.vsk", "sys_autobar", packed(autobar()));
    game.addEntry("vk_gra.vsk", "sys_auto", packed(autoSegment()));
    game.addEntry("vk_gra.vsk", "sys_bl_bar", packed(scrollBar()));
    game.addEntry("vk_gra.vsk", "sys_bl_cur", packed(thumb()));
    game.addEntry("vk_gra.vsk", "sys_blVR", packed(speaker(false)));
    game.addEntry("vk_gra.vsk", "sys_blVR2", packed(speaker(true)));
    // bytes / 2 16-bit samples of a sine of amplitude 3000 offset by 100, mono at 22050 Hz.
    // kVoiceOneBytes = 2000 gives 1000 samples. The two lengths let tests tell V001 from V002
    // apart.
    const auto tone = [](std::size_t bytes) {
        std::vector<std::int16_t> s(bytes / 2);
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<std::int16_t>(3000 * std::sin(static_cast<double>(i) * 0.05) + 100);
        return encodeOgg(s, 1, 22050);
    };
    game.addEntry("vk_ogg1.vsk", "V001", tone(kVoiceOneBytes));
    game.addEntry("vk_ogg1.vsk", "V002", tone(kVoiceTwoBytes));
    // game.write() returns the folder the game was written to. The engine runs with seed 1 and the
    // caller's fonts, if any.
    rig = std::make_unique<HeadlessRig>(game.write(), HeadlessOptions{}, 1, fonts);
    engine().FormCreate();
    engine().AppIdle(); // loads main and opens the sound
}

void LookBackGame::toWait() {
    // Steps at most 400 times, so a script that never waits cannot hang the test. It stops as soon
    // as a click wait is set or the script stops.
    auto& run = engine().run;
    for (int i = 0; i < 400 && run.ClickWaitKind == 0 && run.ScriptRunning; ++i) {
        // Zeroing the tick and pass counters and the voice flag before each step ends timed and
        // voice waits at once, without having to advance the clock.
        run.WaitTicks = 0;
        run.WaitPasses = 0;
        run.WaitVoice = false;
        engine().interp.runStep();
    }
}

void LookBackGame::click() {
    // Clearing ClickWaitKind as well as releasing the wait lets toWait's loop start stepping
    // again.
    engine().interp.releaseClickWait();
    engine().run.ClickWaitKind = 0;
}

// Clicks `waits` times and then stops at the next wait without clicking it. For example,
// throughWaits(2) from the start passes the end of page 1 and page 2's mid-page wait, and stops at
// the end of page 2.
void LookBackGame::throughWaits(int waits) {
    for (int i = 0; i < waits; ++i) {
        toWait();
        click();
    }
    toWait();
}

} // namespace veskar::test
