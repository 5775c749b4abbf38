// Movies in a headless run: decoded in virtual time, so screenshots taken
// during the movie show its frames, the script waits its length, its sound
// track goes into the recorded mix in step with them, and a file that is not
// a movie is skipped with one line on stderr.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>

#include "backends/headless/png_writer.h"
#include "core/files.h"
#include "flat_avi.h"
#include "sound/wav_file.h"
#include "support/fixture_game.h"
#include "support/test_support.h"

namespace veskar {
namespace {

namespace fs = std::filesystem;
using test::flatAvi;
using test::Track;

std::uint32_t centre(const fs::path& png) {
    auto picture = readPng(png);
    EXPECT_TRUE(picture) << png;
    if (!picture) return 0xDEAD;
    const std::uint8_t* p = picture->row(300) + 400 * 3;
    return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

TEST(Movie, PlaysInVirtualTimeAndTheScriptWaitsItsLength) {
    test::FixtureGame game;
    game.addEntry("vk_gra.vsk", "blank", "x");
    // Four frames of half a second: red, green, blue, white.
    game.addFile("movies/m.avi", flatAvi({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, 2));
    game.addFile("bad.avi", "not a movie at all");
    // The step goes on after *movie; the next one waits for the movie.
    game.addScript("main",
                   "*movie movies\\m.avi\n*sleep 60\n*gra S236 0\n*movie bad.avi\n*movie missing.avi\n\\\n");
    const auto dir = game.write();
    const auto shot = [&](int ms) {
        return std::to_string(ms) + ":" + (dir / (std::to_string(ms) + ".png")).string();
    };
    const auto run = test::runProgram(VESKAR_EXE, {"--headless", dir.string(), "--until", "3500", "--trace",
                                                   (dir / "trace").string(), "--screenshot", shot(300),
                                                   "--screenshot", shot(800), "--screenshot", shot(1300),
                                                   "--screenshot", shot(1800), "--screenshot", shot(3000)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(centre(dir / "300.png"), 0xFF0000u);
    EXPECT_EQ(centre(dir / "800.png"), 0x00FF00u);
    EXPECT_EQ(centre(dir / "1300.png"), 0x0000FFu);
    EXPECT_EQ(centre(dir / "1800.png"), 0xFFFFFFu);
    // After the movie the game view is back.
    const std::uint32_t after = centre(dir / "3000.png");
    EXPECT_NE(after, 0xFFFFFFu);
    EXPECT_NE(after, 0xFF0000u);
    std::ifstream traceFile(dir / "trace");
    const std::string trace((std::istreambuf_iterator<char>(traceFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(run.err.find("movie bad.avi cannot be played"), std::string::npos) << run.err << trace;
    EXPECT_EQ(trace.find("*sleep 60  => #28 1\nmain:"), trace.find("*sleep 60")) << "the sleep ends the step";
    EXPECT_EQ(run.err.find("missing.avi"), std::string::npos) << run.err;
}

// Loud, and different at every place within 97 frames; the right channel is
// the left turned over.
std::int16_t trackSample(std::size_t frame, int channel) {
    const auto v = static_cast<std::int16_t>(1000 + frame % 97 * 150);
    return channel == 0 ? v : static_cast<std::int16_t>(-v);
}

Track trackOf(int channels, int rate, double seconds, std::uint16_t formatTag = 1) {
    Track t{channels, rate, {}, formatTag};
    const auto frames = static_cast<std::size_t>(seconds * rate);
    for (std::size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            t.samples.push_back(trackSample(f, c));
    return t;
}

struct SoundCase {
    const char* name;
    Track track;
    std::uint32_t clickMs; // 0: no click
    double heardSeconds;   // from the movie's start; the movie lasts 2 s
    const char* err;       // expected on stderr, if anything
};

TEST(Movie, SoundTrackIsMixedInStepWithThePicturesUntilTheMovieEnds) {
    const SoundCase cases[] = {
        {"mono 22050 Hz, shorter than the movie", trackOf(1, 22050, 1.5), 0, 1.5, nullptr},
        {"stereo 44100 Hz, longer than the movie", trackOf(2, 44100, 3.0), 0, 2.0, nullptr},
        {"clicked away after its first second", trackOf(1, 22050, 2.0), 1400, -1, nullptr},
        {"a sound track no decoder knows", trackOf(1, 22050, 2.0, 0x7777), 0, 0,
         "movie movies/m.avi plays without sound"},
        // Nothing is ever decoded, so there is never a sample to copy.
        {"a sound track without samples", trackOf(1, 22050, 0.0), 0, 0, nullptr},
    };
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game;
        game.addEntry("vk_gra.vsk", "blank", "x");
        game.addFile("movies/m.avi", flatAvi({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, 2, &c.track));
        game.addScript("main", "*movie movies\\m.avi\n*sleep 60\n\\\n");
        game.addFile("input", c.clickMs ? std::to_string(c.clickMs) + " click left 400 300\n" : "");
        const auto dir = game.write();
        const auto run = test::runProgram(VESKAR_EXE, {"--headless", dir.string(), "--until", "3500",
                                                       "--input", (dir / "input").string(), "--screenshot",
                                                       "1000:" + (dir / "1000.png").string(), "--audio-out",
                                                       (dir / "out.wav").string()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        if (c.err)
            EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        else
            EXPECT_EQ(run.err, "");
        EXPECT_EQ(centre(dir / "1000.png"), 0x00FF00u) << "the pictures play either way";

        const auto bytes = readWholeFile(dir / "out.wav", 256ull << 20);
        ASSERT_TRUE(bytes);
        const auto wav = parseWav(*bytes);
        ASSERT_TRUE(wav) << wav.error();
        const std::size_t frames = wav->frames();
        ASSERT_GE(frames, 44100u * 3);
        const auto at = [&](std::size_t frame, int channel) {
            const std::size_t i = (frame * 2 + static_cast<std::size_t>(channel)) * 2;
            return static_cast<std::int16_t>(wav->pcm[i] | wav->pcm[i + 1] << 8);
        };
        std::size_t first = frames, end = 0;
        for (std::size_t f = 0; f < frames; ++f)
            if (at(f, 0) != 0 || at(f, 1) != 0) {
                first = std::min(first, f);
                end = f + 1;
            }
        if (c.heardSeconds == 0) {
            EXPECT_EQ(end, 0u) << "nothing is heard";
            continue;
        }
        ASSERT_LT(first, 44100u / 5) << "the sound starts with the movie";
        // Every sample heard is the track's sample due at that moment.
        std::size_t wrong = 0;
        for (std::size_t f = first; f < end; ++f) {
            const std::size_t due = (f - first) * static_cast<std::size_t>(c.track.rate) / 44100;
            const int right = c.track.channels == 2 ? 1 : 0;
            if (at(f, 0) != trackSample(due, 0) || at(f, 1) != trackSample(due, right)) ++wrong;
        }
        EXPECT_EQ(wrong, 0u);
        // It ends with the track, or with the movie at the next timer tick, or at the click.
        const double heard = static_cast<double>(end - first) / 44100;
        if (c.clickMs) {
            EXPECT_NEAR(static_cast<double>(end) / 44100, c.clickMs / 1000.0, 0.002);
        } else {
            EXPECT_GE(heard, c.heardSeconds - 0.001);
            EXPECT_LE(heard, c.heardSeconds + 0.056);
        }
    }
}

std::size_t lineCount(const std::string& s) {
    return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n'));
}

// Movies that reach out of the game or would hold the engine: each is refused
// or given up within seconds in one line, and the script goes on after it.
TEST(Movie, HostileMoviesEndInOneLineAndTheGameGoesOn) {
    using Prepare = std::function<void(const fs::path& dir)>;
    const std::string frames = flatAvi({0xFF0000, 0x00FF00}, 2);
    const struct Case {
        const char* name;
        const char* script; // the path *movie is given
        Prepare prepare;
        const char* err; // what the one line says
    } cases[] = {
        {"up out of the game folder", "..\\outside\\m.avi", nullptr,
         "movie ../outside/m.avi is refused: it lies outside the game folder"},
        {"an absolute path", "/etc/passwd", nullptr,
         "movie /etc/passwd is refused: it lies outside the game folder"},
        {"a FIFO named like a movie", "m.avi",
         [](const fs::path& dir) { ASSERT_EQ(::mkfifo((dir / "m.avi").c_str(), 0600), 0); },
         "movie m.avi is refused: it is not a regular file"},
        {"a list that names itself", "m.avi",
         [](const fs::path& dir) {
             std::ofstream(dir / "m.avi") << "ffconcat version 1.0\nfile m.avi\nfile m.avi\n";
         },
         "movie m.avi cannot be played: its format (concat) is not one a movie comes in"},
        {"a playlist of addresses", "m.m3u8",
         [](const fs::path& dir) {
             std::ofstream(dir / "m.m3u8")
                 << "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n"
                    "http://127.0.0.1:9/a.ts\n#EXTINF:10,\nm.m3u8\n#EXT-X-ENDLIST\n";
         },
         "movie m.m3u8 cannot be played"},
        {"a DASH manifest", "m.mpd",
         [](const fs::path& dir) {
             std::ofstream(dir / "m.mpd")
                 << "<?xml version=\"1.0\"?>\n<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\" "
                    "mediaPresentationDuration=\"PT2S\"><Period><AdaptationSet><Representation id=\"1\" "
                    "bandwidth=\"1\"><BaseURL>http://127.0.0.1:9/a.mp4</BaseURL></Representation>"
                    "</AdaptationSet></Period></MPD>\n";
         },
         "movie m.mpd cannot be played"},
        {"frames of 768 MB", "m.avi",
         [](const fs::path& dir) {
             std::ofstream(dir / "m.avi") << flatAvi({0xFF0000, 0x00FF00}, 2, nullptr, {16384, 16384});
         },
         "movie m.avi cannot be played: its frames of 16384 x 16384 are larger than 4096 x 2304"},
        {"cut off in its first frame", "m.avi",
         [&](const fs::path& dir) { std::ofstream(dir / "m.avi") << frames.substr(0, frames.size() / 3); },
         "movie m.avi"},
        // Without its index, the rest of 2 GB of nothing is searched for
        // one; the reads give up instead.
        {"2 GB, nearly all of it missing", "m.avi",
         [](const fs::path& dir) {
             std::ofstream(dir / "m.avi") << flatAvi({0xFF0000, 0x00FF00}, 2, nullptr, {0, 0, false});
             fs::resize_file(dir / "m.avi", std::uintmax_t{2} << 30);
         },
         "movie m.avi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game;
        game.addEntry("vk_gra.vsk", "blank", "x");
        game.addScript("main", std::string("*movie ") + c.script + "\n*sleep 60\nafter\\\n");
        const auto dir = game.write();
        if (c.prepare) c.prepare(dir);
        const auto start = std::chrono::steady_clock::now();
        const auto run = test::runProgram(
            VESKAR_EXE, {"--headless", dir.string(), "--until", "6000", "--trace", (dir / "trace").string()});
        const auto wall = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_LT(wall, std::chrono::seconds(5));
        EXPECT_EQ(lineCount(run.err), 1u) << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        EXPECT_NE(test::readText(dir / "trace").find("after"), std::string::npos) << "the script went on";
    }
}

} // namespace
} // namespace veskar
