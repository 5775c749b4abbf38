// The movie module is loaded at the first movie and not before: the decoder's
// libraries stay out of a process that plays none. A module that is missing
// or cannot be used skips every movie with the same reason.

#include <gtest/gtest.h>

#include <fstream>

#include "backends/movie_module/module_movie_player.h"
#include "flat_avi.h"
#include "support/headless_rig.h"
#include "support/test_support.h"

namespace veskar {
namespace {

namespace fs = std::filesystem;

// The module built next to the tests; it is listed after a path that does not exist, so an open
// that succeeds shows the candidates are tried in turn until one loads.
const fs::path kBuiltModule = fs::path(VESKAR_BINARY_DIR) / "libveskar-movie-ffmpeg.so";

// Substring search of the process's memory map, so any file name containing `library` (any version
// suffix) counts as loaded.
bool mapped(std::string_view library) {
    return test::readText("/proc/self/maps").find(library) != std::string::npos;
}

// Asking whether a movie plays, or for its sound format (0 channels when none is open), must not
// pull the decoder in; only open does.
TEST(MovieModule, TheDecoderIsMappedOnlyOnceAMovieIsOpened) {
    test::TempDir temp;
    const fs::path movie = temp.path() / "m.avi";
    // Two frames at 2 fps: red from 0 to 500 ms, green from 500 to 1000 ms, so the movie lasts
    // 1000 ms and playing(1000) is false.
    std::ofstream(movie, std::ios::binary) << test::flatAvi({0xFF0000, 0x00FF00}, 2);
    ModuleMoviePlayer player({temp.path() / "elsewhere.so", kBuiltModule});
    ASSERT_FALSE(mapped("libavformat")) << "this test program must not link FFmpeg itself";
    EXPECT_FALSE(player.playing(0));
    EXPECT_EQ(player.soundFormat().channels, 0);
    EXPECT_FALSE(mapped("libavformat"));

    std::string error;
    ASSERT_TRUE(player.open(movie, false, error)) << error;
    EXPECT_TRUE(player.loaded());
    EXPECT_TRUE(mapped("libavformat"));
    Picture screen(800, 600);
    // Frames are one flat colour, so the centre pixel shows frame 0's red however the frame is
    // placed on the screen.
    EXPECT_TRUE(player.drawFrame(0, screen));
    EXPECT_EQ(screen.pixel(400, 300), makeColour(0xFF, 0, 0));
    EXPECT_TRUE(player.playing(500));
    EXPECT_FALSE(player.playing(1000));
    player.close();
}

TEST(MovieModule, AModuleThatCannotBeUsedSkipsEveryMovieWithTheSameReason) {
    test::TempDir temp;
    const fs::path text = temp.path() / "text.so";
    std::ofstream(text) << "not a library";
    const struct {
        const char* name;
        std::vector<fs::path> candidates;
        const char* reason;
    } cases[] = {
        {"none there", {temp.path() / "a.so", temp.path() / "b.so"}, "is not installed (looked for "},
        {"none to look for", {}, "is not installed"},
        {"not a library", {text, kBuiltModule}, "the movie module cannot be loaded: "},
        {"a library of something else",
         {"/lib/x86_64-linux-gnu/libz.so.1"},
         "is not one this program can use"},
    };
    // Each case opens two different files; the second error must match the first word for word, so
    // the reason belongs to the module, not to the file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModuleMoviePlayer player(c.candidates);
        std::string first, second;
        EXPECT_FALSE(player.open(temp.path() / "m.avi", true, first));
        EXPECT_NE(first.find(c.reason), std::string::npos) << first;
        EXPECT_EQ(first.find('\n'), std::string::npos);
        EXPECT_FALSE(player.open(temp.path() / "n.avi", true, second));
        EXPECT_EQ(second, first);
        EXPECT_FALSE(player.loaded());
        EXPECT_FALSE(player.playing(0));
        EXPECT_EQ(player.readSound({}), 0u);
        EXPECT_EQ(player.takeProblem(), "");
        player.close();
    }
}

// The program as installed without its movie module: the movie is skipped
// with one line, and the game plays on.
TEST(MovieModule, APlayerWithoutItsModulePlaysOnWithoutTheMovie) {
    // A copy of the program in a folder with no module beside it, as if installed without one.
    test::TempDir bin;
    const fs::path exe = bin.path() / "veskar";
    fs::copy_file(VESKAR_EXE, exe);
    test::FixtureGame game;
    game.addEntry("vk_gra.vsk", "blank", "x");
    game.addFile("m.avi", test::flatAvi({0xFF0000, 0x00FF00}, 2));
    // Two movies but one stderr line expected: the skip is reported once, and `*sleep 60`
    // afterwards shows the script goes on.
    game.addScript("main", "*movie m.avi\n*movie m.avi\n*sleep 60\n\\\n");
    const auto dir = game.write();
    const auto run = test::runProgram(exe.string(), {"--headless", dir.string(), "--until", "2000"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("movie m.avi cannot be played: the movie module libveskar-movie-ffmpeg.so is not "
                           "installed"),
              std::string::npos)
        << run.err;
}

} // namespace
} // namespace veskar
