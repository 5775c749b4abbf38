// Movies in a headless run: decoded in virtual time, so screenshots taken
// during the movie show its frames, the script waits its length, its sound
// track goes into the recorded mix in step with them, and a file that is not
// a movie is skipped with one line on stderr.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "backends/headless/png_writer.h"
#include "core/byte_reader.h"
#include "core/files.h"
#include "sound/wav_file.h"
#include "support/fixture_game.h"
#include "support/test_support.h"

namespace veskar {
namespace {

namespace fs = std::filesystem;

void fourcc(ByteWriter& w, const char* c) {
    for (int i = 0; i < 4; ++i)
        w.u8(static_cast<std::uint8_t>(c[i]));
}

// A sound track of 16-bit PCM, channels interleaved. A format tag other
// than 1 makes it one that no decoder knows.
struct Track {
    int channels = 1;
    int rate = 22050;
    std::vector<std::int16_t> samples;
    std::uint16_t formatTag = 1;
    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

// An uncompressed AVI of flat-coloured 32 x 24 frames (0xRRGGBB) at `fps`,
// each followed by an equal share of the sound track when there is one.
std::string flatAvi(const std::vector<std::uint32_t>& colours, int fps, const Track* sound = nullptr) {
    const std::uint32_t w = 32, h = 24, frameBytes = w * h * 3,
                        n = static_cast<std::uint32_t>(colours.size());
    ByteWriter movi;
    fourcc(movi, "movi");
    struct Index {
        const char* id;
        std::uint32_t offset, size;
    };
    std::vector<Index> index;
    const std::size_t soundShare = sound ? (sound->frames() + n - 1) / n * sound->channels : 0;
    for (std::uint32_t k = 0; k < n; ++k) {
        const std::uint32_t c = colours[k];
        index.push_back({"00db", static_cast<std::uint32_t>(movi.size()), frameBytes});
        fourcc(movi, "00db");
        movi.u32(frameBytes);
        for (std::uint32_t i = 0; i < w * h; ++i) {
            movi.u8(static_cast<std::uint8_t>(c & 0xFF));
            movi.u8(static_cast<std::uint8_t>((c >> 8) & 0xFF));
            movi.u8(static_cast<std::uint8_t>((c >> 16) & 0xFF));
        }
        if (!sound) continue;
        const std::size_t from = std::min(sound->samples.size(), k * soundShare);
        const std::size_t to = std::min(sound->samples.size(), from + soundShare);
        if (from == to) continue;
        index.push_back(
            {"01wb", static_cast<std::uint32_t>(movi.size()), static_cast<std::uint32_t>(to - from) * 2});
        fourcc(movi, "01wb");
        movi.u32(static_cast<std::uint32_t>(to - from) * 2);
        for (std::size_t i = from; i < to; ++i)
            movi.u16(static_cast<std::uint16_t>(sound->samples[i]));
    }
    ByteWriter strl;
    fourcc(strl, "strl");
    fourcc(strl, "strh");
    strl.u32(56);
    fourcc(strl, "vids");
    fourcc(strl, "DIB ");
    for (std::uint32_t v :
         {0u, 0u, 0u, 1u, static_cast<std::uint32_t>(fps), 0u, n, frameBytes, 0xFFFFFFFFu, 0u})
        strl.u32(v);
    strl.u16(0);
    strl.u16(0);
    strl.u16(static_cast<std::uint16_t>(w));
    strl.u16(static_cast<std::uint16_t>(h));
    fourcc(strl, "strf");
    strl.u32(40);
    for (std::uint32_t v : {40u, w, h})
        strl.u32(v);
    strl.u16(1);
    strl.u16(24);
    for (std::uint32_t v : {0u, frameBytes, 0u, 0u, 0u, 0u})
        strl.u32(v);
    ByteWriter hdrl;
    fourcc(hdrl, "hdrl");
    fourcc(hdrl, "avih");
    hdrl.u32(56);
    for (std::uint32_t v : {1000000u / static_cast<std::uint32_t>(fps), 0u, 0u, 0x10u, n, 0u, sound ? 2u : 1u,
                            frameBytes, w, h, 0u, 0u, 0u, 0u})
        hdrl.u32(v);
    fourcc(hdrl, "LIST");
    hdrl.u32(static_cast<std::uint32_t>(strl.size()));
    hdrl.bytes(strl.data());
    if (sound) {
        const auto block = static_cast<std::uint32_t>(sound->channels * 2);
        const auto rate = static_cast<std::uint32_t>(sound->rate);
        ByteWriter astrl;
        fourcc(astrl, "strl");
        fourcc(astrl, "strh");
        astrl.u32(56);
        fourcc(astrl, "auds");
        astrl.u32(0);
        for (std::uint32_t v :
             {0u, 0u, 0u, block, rate * block, 0u, static_cast<std::uint32_t>(sound->frames()),
              static_cast<std::uint32_t>(soundShare * 2), 0xFFFFFFFFu, block, 0u, 0u})
            astrl.u32(v);
        fourcc(astrl, "strf");
        astrl.u32(18);
        astrl.u16(sound->formatTag);
        astrl.u16(static_cast<std::uint16_t>(sound->channels));
        astrl.u32(rate);
        astrl.u32(rate * block);
        astrl.u16(static_cast<std::uint16_t>(block));
        astrl.u16(16);
        astrl.u16(0);
        fourcc(hdrl, "LIST");
        hdrl.u32(static_cast<std::uint32_t>(astrl.size()));
        hdrl.bytes(astrl.data());
    }
    ByteWriter body;
    fourcc(body, "AVI ");
    fourcc(body, "LIST");
    body.u32(static_cast<std::uint32_t>(hdrl.size()));
    body.bytes(hdrl.data());
    fourcc(body, "LIST");
    body.u32(static_cast<std::uint32_t>(movi.size()));
    body.bytes(movi.data());
    fourcc(body, "idx1");
    body.u32(static_cast<std::uint32_t>(16 * index.size()));
    for (const Index& i : index) {
        fourcc(body, i.id);
        body.u32(0x10);
        body.u32(i.offset);
        body.u32(i.size);
    }
    ByteWriter file;
    fourcc(file, "RIFF");
    file.u32(static_cast<std::uint32_t>(body.size()));
    file.bytes(body.data());
    return std::string(file.data().begin(), file.data().end());
}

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

} // namespace
} // namespace veskar
