// What an author starts from: the starter game builds and plays to its end,
// and a PNG with transparency becomes a picture with its mask.

#include <gtest/gtest.h>
#include <png.h>

#include <fstream>

#include "archive/archives.h"
#include "graphics/packed_picture.h"
#include "support/test_support.h"

namespace veskar {
namespace {

namespace fs = std::filesystem;
using test::runProgram;
using test::runVsktool;
using test::TempDir;

using test::readText;

TEST(StarterGame, BuildsStrictlyAndPlaysToItsEnd) {
    TempDir dir;
    const fs::path src = dir.path() / "starter", game = dir.path() / "game";
    const auto made = runVsktool({"new", src.string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const auto build = runVsktool({"build", "--strict", src.string(), game.string()});
    ASSERT_EQ(build.exitCode, 0) << build.err;
    EXPECT_NE(
        build.err.find("b_hana.png: transparency made into a mask: 400 x 500, the mask on the right half"),
        std::string::npos)
        << build.err;

    // The player points at the second bar ("山へ") and clicks, again and again.
    const fs::path input = dir.path() / "input.txt";
    {
        std::ofstream clicks(input);
        for (int t = 500; t < 20000; t += 500)
            clicks << t << " move 400 222\n" << t + 20 << " click left 400 222\n";
    }
    const auto run =
        runProgram(VESKAR_EXE, {"--headless", game.string(), "--skip", "--until", "60000", "--input",
                                input.string(), "--trace", (dir.path() / "trace.txt").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "") << "the starter game has no faults";
    const std::string trace = readText(dir.path() / "trace.txt");
    EXPECT_NE(trace.find("*exitgame"), std::string::npos) << trace;
    EXPECT_NE(trace.find("!V001=2"), std::string::npos) << "the second choice was taken";
    EXPECT_NE(trace.find("山の空気"), std::string::npos) << trace;

    EXPECT_EQ(runVsktool({"new", src.string()}).exitCode, 1) << "an existing game is not overwritten";
}

TEST(StarterGame, PicturesOfTheWrongSizeForTheirRoleAreWarnings) {
    TempDir dir;
    const fs::path src = dir.path() / "starter";
    ASSERT_EQ(runVsktool({"new", src.string()}).exitCode, 0);
    const std::uint8_t rgb[4 * 4 * 3] = {};
    for (const auto& [name, width] : {std::pair{"sys_tw.png", 4}, std::pair{"b_hana.png", 3}}) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(width);
        image.height = 4;
        image.format = PNG_FORMAT_RGB;
        ASSERT_TRUE(
            png_image_write_to_file(&image, (src / "vk_gra" / name).c_str(), 0, rgb, width * 3, nullptr));
    }
    const auto build = runVsktool({"build", src.string(), (dir.path() / "game").string()});
    EXPECT_EQ(build.exitCode, 0) << build.err;
    for (const std::string line :
         {"vk_gra/sys_tw.png: warning: the window picture is 4 x 4; TXW_SIZE_X x 2*TXW_SIZE_Y is 760 x 336\n",
          "vk_gra/b_hana.png: warning: sprite picture is 3 pixels wide: picture and mask halves need an even "
          "width\n"})
        EXPECT_NE(build.err.find(line), std::string::npos) << line << build.err;
}

TEST(AlphaPictures, TransparencyBecomesTheMaskHalf) {
    // Two pixels side by side, on two rows: opaque red, transparent green; half-transparent blue, opaque
    // white.
    const std::uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 128, 255, 255, 255, 255};
    struct Case {
        const char* file;
        int width, height;
        // Expected BGR rows of the converted picture.
        std::vector<std::vector<std::uint8_t>> rows;
    };
    const Case cases[] = {
        {"b_two.png",
         4,
         2,
         {{0, 0, 255, 0, 255, 0, 255, 255, 255, 0, 0, 0},
          {255, 0, 0, 255, 255, 255, 128, 128, 128, 255, 255, 255}}},
        {"sys_tw.png",
         2,
         4,
         {{0, 0, 255, 0, 255, 0},
          {255, 0, 0, 255, 255, 255},
          {255, 255, 255, 0, 0, 0},
          {128, 128, 128, 255, 255, 255}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        const fs::path src = dir.path() / "src";
        fs::create_directories(src / "vk_gra");
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = 2;
        image.height = 2;
        image.format = PNG_FORMAT_RGBA;
        ASSERT_TRUE(png_image_write_to_file(&image, (src / "vk_gra" / c.file).c_str(), 0, rgba, 8, nullptr));
        const auto build = runVsktool({"build", src.string(), (dir.path() / "out").string()});
        ASSERT_EQ(build.exitCode, 1) << "no main script: "
                                     << build.err; // the picture is still converted first
        EXPECT_NE(build.err.find("transparency made into a mask"), std::string::npos) << build.err;

        // Build it again with a script so that it is written, and read the entry back.
        fs::create_directories(src / "vk_data");
        std::ofstream(src / "vk_data/main.txt") << "x\n";
        ASSERT_EQ(runVsktool({"build", src.string(), (dir.path() / "out").string()}).exitCode, 0);
        Archives archives(dir.path() / "out");
        archives.OpenArchives({}, "NULL");
        const auto found = archives.FindEntry(search::kPictures, fs::path(c.file).stem().string());
        ASSERT_TRUE(found);
        const auto picture = DecodePackedPicture(*archives.readEntry(*found));
        ASSERT_TRUE(picture) << picture.error();
        ASSERT_EQ(picture->width(), c.width);
        ASSERT_EQ(picture->height(), c.height);
        for (int y = 0; y < c.height; ++y)
            EXPECT_EQ(std::vector<std::uint8_t>(picture->row(y), picture->row(y) + c.width * 3), c.rows[y])
                << "row " << y;
    }
}

// A new author's game lets the player save, load and open the text log: the
// starter game allows them as play begins. Without those two lines the same
// game refuses all three.
TEST(StarterGame, LetsThePlayerSaveLoadAndOpenTheLog) {
    // Save with S, load with L, then the menu's "ログ"; with no input left the run says what the
    // game waits for: the log to close when it opened.
    const std::string input = "500 key down S\n510 key up S\n"
                              "1000 key down L\n1010 key up L\n"
                              "1500 click right 400 300\n1500 menu ログ\n"
                              "dialog save 1\ndialog load 1\n";
    struct Case {
        const char* name;
        bool allowed;
    };
    for (const Case c : {Case{"as written", true}, Case{"without S000 and S028", false}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path src = dir.path() / "starter", game = dir.path() / "game";
        ASSERT_EQ(runVsktool({"new", src.string()}).exitCode, 0);
        if (!c.allowed) {
            std::string main = readText(src / "vk_data/main.txt");
            for (const std::string line : {"!S000=0\n", "!S028=1\n"}) {
                const auto at = main.find(line);
                ASSERT_NE(at, std::string::npos) << main;
                main.erase(at, line.size());
            }
            std::ofstream(src / "vk_data/main.txt", std::ios::binary) << main;
        }
        const auto build = runVsktool({"build", src.string(), game.string()});
        ASSERT_EQ(build.exitCode, 0) << build.err;
        std::ofstream(dir.path() / "input.txt") << input;
        const auto run = runProgram(
            VESKAR_EXE, {"--headless", game.string(), "--input", (dir.path() / "input.txt").string()});
        EXPECT_EQ(run.exitCode, 5) << run.err;
        const bool saved = run.err.find("veskar: dialog セーブ: slot 1\n") != std::string::npos;
        const bool loaded = run.err.find("veskar: dialog ロード: slot 1\n") != std::string::npos;
        const bool logOpened = run.err.find("error: waiting for the text log to close") != std::string::npos;
        EXPECT_EQ(saved, c.allowed) << run.err;
        EXPECT_EQ(loaded, c.allowed) << run.err;
        EXPECT_EQ(logOpened, c.allowed) << run.err;
        EXPECT_EQ(fs::exists(game / "save" / "save01.dat"), c.allowed);
    }
}

// A click needs no move before it: the pointer goes where the click is and
// the bar under it is taken.
TEST(StarterGame, AClickTakesTheChoiceUnderItWithoutAMoveFirst) {
    TempDir dir;
    const fs::path src = dir.path() / "starter", game = dir.path() / "game";
    ASSERT_EQ(runVsktool({"new", src.string()}).exitCode, 0);
    ASSERT_EQ(runVsktool({"build", src.string(), game.string()}).exitCode, 0);
    {
        std::ofstream clicks(dir.path() / "input.txt");
        for (int t = 500; t < 20000; t += 500)
            clicks << t << " click left 400 222\n";
    }
    const auto run = runProgram(VESKAR_EXE, {"--headless", game.string(), "--skip", "--input",
                                             (dir.path() / "input.txt").string(), "--trace",
                                             (dir.path() / "trace.txt").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("took choice"), std::string::npos)
        << "the click took it, not the run: " << run.err;
    EXPECT_NE(readText(dir.path() / "trace.txt").find("!V001=2"), std::string::npos);
}

} // namespace
} // namespace veskar
