// A loaded game comes in over an empty window: the page on screen leaves the
// window first, and the screen update's transition then brings in the loaded
// scene with its page, column by column. No frame on the way shows the lines
// of two pages at once, nor the loaded page's characters ahead of the
// transition over the old scene. A small game with plain pictures runs in the
// headless veskar with the font pinned to one file; every frame of the load is
// checked column by column against the old scene under its empty window and
// the loaded screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backends/headless/png_writer.h"
#include "frames/frame_runner.h"
#include "support/fixture_game.h"
#include "support/test_support.h"

namespace veskar {
namespace {

namespace fs = std::filesystem;
using frames::packed;

constexpr const char* kFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

constexpr Rect kWindow{40, 440, 720, 150};

constexpr const char* kConfig = R"(;load fade game
TITLE:Load fade
MAKER_REG:Software\Veskar
GAME_ID:loadfade
TXW_OFS_X:40
TXW_OFS_Y:440
TXW_SIZE_X:720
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
MOJI_MAX_X:50
MOJI_MAX_Y:4
NAME:1,ナギ,G84
END
)";

// The loaded page: a short one by ナギ over a green scene. Saved there, the
// game goes on to a long page by 灯台守 over a red scene, shown first with
// the window open and empty; the load comes from that page.
constexpr const char* kMain = "!S000=0\n"
                              "!S028=1\n"
                              "@gra A01 4\n"
                              "@win_open\n"
                              ">ナギ\n"
                              "[delay 0]短い頁。\n"
                              "\\\n"
                              "@win_close\n"
                              "@gra A02 4\n"
                              "@win_open\n"
                              "@sleep 1000\n"
                              ">灯台守\n"
                              "[delay 0]長い頁の一行目は、窓の端まで続く。\n"
                              "二行目も長く、読み込む頁より先まである。\n"
                              "三行目。\n"
                              "\\\n";

Picture plain(int w, int h, Colour c) {
    Picture p(w, h);
    p.fill(c);
    return p;
}

// `sys_tw`: a navy panel over a mask that lets a third of the scene through.
Picture windowPicture() {
    Picture p(kWindow.width, 2 * kWindow.height);
    for (int y = 0; y < kWindow.height; ++y)
        for (int x = 0; x < kWindow.width; ++x) {
            p.setPixel(x, y, makeColour(20, 40, 90));
            p.setPixel(x, kWindow.height + y, makeColour(170, 170, 170));
        }
    return p;
}

// The window's rows of column x.
std::vector<std::uint8_t> windowColumn(const Picture& frame, int x) {
    std::vector<std::uint8_t> column;
    for (int y = kWindow.y; y < kWindow.y + kWindow.height; ++y) {
        const std::uint8_t* p = frame.row(y) + 3 * x;
        column.insert(column.end(), p, p + 3);
    }
    return column;
}

bool sameWindow(const Picture& a, const Picture& b) {
    for (int x = kWindow.x; x < kWindow.x + kWindow.width; ++x)
        if (windowColumn(a, x) != windowColumn(b, x)) return false;
    return true;
}

struct LoadPath {
    const char* name;
    std::string input; // from the load key on, at 6000 ms
};

// Page 1 is on screen from about 1 s: Q saves it; Return goes on to page 2,
// whose empty window is on screen from about 3.5 s and its text from about
// 4.5 s.
constexpr const char* kPlayToPageTwo = "1500 key down Q\n1510 key up Q\n"
                                       "3000 key down Return\n3010 key up Return\n";
constexpr std::uint32_t kEmptyWindowAt = 4000, kOldPageAt = 5800, kLoadAt = 6000, kLoadedAt = 8500;

// Plays to page 2, loads page 1 by `path`, and checks every frame from the
// load key on.
void checkLoad(const LoadPath& path) {
    test::FixtureGame game;
    game.addScript("_config", kConfig)
        .addScript("main", kMain)
        .addEntry("vk_gra.vsk", "A01", packed(plain(800, 600, makeColour(40, 140, 60))))
        .addEntry("vk_gra.vsk", "A02", packed(plain(800, 600, makeColour(170, 50, 40))))
        .addEntry("vk_gra.vsk", "sys_tw", packed(windowPicture()))
        .addEntry("vk_gra.vsk", "sys_tw1", packed(Picture(kWindow.width, kWindow.height)));
    const fs::path dir = game.write();
    std::ofstream(dir / "input.txt") << kPlayToPageTwo << path.input;

    std::vector<std::string> args = {"--headless", dir.string(),
                                     "--font",     kFontFile,
                                     "--input",    (dir / "input.txt").string(),
                                     "--until",    std::to_string(kLoadedAt + 1)};
    const auto shotAt = [&](std::uint32_t t) {
        const fs::path file = dir / ("at" + std::to_string(t) + ".png");
        args.push_back("--screenshot");
        args.push_back(std::to_string(t) + ":" + file.string());
        return file;
    };
    const fs::path emptyFile = shotAt(kEmptyWindowAt), oldFile = shotAt(kOldPageAt),
                   loadedFile = shotAt(kLoadedAt);
    std::vector<fs::path> during;
    for (std::uint32_t t = kLoadAt; t < kLoadedAt; t += 20)
        during.push_back(shotAt(t));
    const auto run = test::runProgram(VESKAR_EXE, args);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const auto emptyWindow = readPng(emptyFile), oldPage = readPng(oldFile), loaded = readPng(loadedFile);
    ASSERT_TRUE(emptyWindow && oldPage && loaded);
    ASSERT_FALSE(sameWindow(*oldPage, *emptyWindow)) << "the old page is not on screen before the load";
    ASSERT_FALSE(sameWindow(*loaded, *emptyWindow)) << "the game was not loaded:\n" << run.err;

    bool started = false; // the window changed since the old page
    bool cleared = false, inBetween = false;
    for (const fs::path& file : during) {
        const auto frame = readPng(file);
        ASSERT_TRUE(frame.has_value()) << file;
        if (!started && sameWindow(*frame, *oldPage)) continue;
        started = true;
        int fromOld = 0, fromLoaded = 0;
        for (int x = kWindow.x; x < kWindow.x + kWindow.width; ++x) {
            const auto column = windowColumn(*frame, x);
            const bool old = column == windowColumn(*emptyWindow, x);
            const bool now = column == windowColumn(*loaded, x);
            ASSERT_TRUE(old || now) << file.filename() << ": column " << x
                                    << " is neither the empty window nor the loaded page";
            fromOld += old && !now;
            fromLoaded += now && !old;
        }
        cleared = cleared || fromLoaded == 0;
        inBetween = inBetween || (fromOld > 0 && fromLoaded > 0);
    }
    EXPECT_TRUE(started) << "the window never changed";
    EXPECT_TRUE(cleared) << "no frame shows the empty window before the loaded game comes in";
    EXPECT_TRUE(inBetween) << "no frame of the transition was caught";
}

TEST(LoadFadeFrames, TheOldPageLeavesTheWindowBeforeTheLoadedGameComesIn) {
    ASSERT_TRUE(fs::exists(kFontFile))
        << kFontFile << " is missing (Debian package fonts-ipafont-gothic); the frames are drawn with it";
    const LoadPath paths[] = {
        {"the quick load's key and its question",
         "6000 key down F9\n6010 key up F9\n6200 key down Left\n6210 key up Left\n"
         "6300 key down Return\n6310 key up Return\n"},
        {"the load list", "6000 key down L\n6010 key up L\ndialog load 99\nanswer yes\n"},
    };
    for (const LoadPath& path : paths) {
        SCOPED_TRACE(path.name);
        checkLoad(path);
    }
}

} // namespace
} // namespace veskar
