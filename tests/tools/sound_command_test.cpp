// vsktool sound and the sound folders of vsktool build, run as a program.

#include <gtest/gtest.h>

#include <cmath>

#include "archive/archives.h"
#include "core/files.h"
#include "sound/wady.h"
#include "sound/wav_file.h"
#include "support/test_support.h"

namespace veskar {
namespace {

namespace fs = std::filesystem;
using test::runVsktool;
using test::TempDir;

// Writes sine samples of amplitude 8000, interleaved over the channels and stored as little-endian
// 16-bit at 22050 Hz. For example, 2 channels of 30000 frames give 60000 samples, or 120000 bytes.
std::vector<std::uint8_t> toneWav(int channels, std::size_t frames) {
    std::vector<std::uint8_t> pcm;
    for (std::size_t i = 0; i < frames * static_cast<std::size_t>(channels); ++i) {
        const auto v = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 0.03));
        pcm.push_back(static_cast<std::uint8_t>(v & 0xFF));
        pcm.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    return encodeWav(PcmFormat{channels, 22050, 16}, pcm);
}

// Creates the parent folders first, since the build tests write into nested source folders.
void put(const fs::path& path, std::span<const std::uint8_t> bytes) {
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(writeFileAtomically(path, bytes));
}

TEST(SoundCommand, EncodesBothVariantsAndDecodesThemBack) {
    TempDir dir;
    put(dir.path() / "in.wav", toneWav(2, 30000));
    auto r = runVsktool({"sound", "encode", (dir.path() / "in.wav").string(), (dir.path() / "fx").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // With no --loop the encoder writes a one-shot WADY.
    EXPECT_NE(r.err.find("one-shot WADY, stereo 22050 Hz, 30000 frames"), std::string::npos) << r.err;
    r = runVsktool({"sound", "encode", (dir.path() / "in.wav").string(), (dir.path() / "bgm").string(),
                    "--loop", "1200"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(
        r.err.find("stream WADY, stereo 22050 Hz, 30000 frames (1.36 s), quarters of 22050 frames, loop "
                   "from frame 1200"),
        std::string::npos)
        << r.err;
    // Both encodings decode into the same out.wav, and each must give back the channel count,
    // rate, bit depth and frame count of the source.
    for (const char* name : {"fx", "bgm"}) {
        r = runVsktool({"sound", "decode", (dir.path() / name).string(), (dir.path() / "out.wav").string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto back = readWholeFile(dir.path() / "out.wav", 256ull << 20);
        ASSERT_TRUE(back);
        auto wav = parseWav(*back);
        ASSERT_TRUE(wav) << wav.error();
        EXPECT_EQ(wav->format, (PcmFormat{2, 22050, 16})) << name;
        EXPECT_EQ(wav->frames(), 30000u) << name;
    }
}

TEST(SoundCommand, RefusesWhatItCannotEncodeOrDecode) {
    TempDir dir;
    put(dir.path() / "in.wav", toneWav(1, 100));
    std::vector<std::uint8_t> notWav(64, 1);
    put(dir.path() / "bad.wav", notWav);
    const auto p = [&](const char* n) { return (dir.path() / n).string(); };
    EXPECT_EQ(runVsktool({"sound", "encode", p("bad.wav"), p("o")}).exitCode, 1);
    // A loop start equal to the 100-frame length of in.wav is refused with exit code 1.
    EXPECT_EQ(runVsktool({"sound", "encode", p("in.wav"), p("o"), "--loop", "100"}).exitCode, 1);
    EXPECT_EQ(runVsktool({"sound", "decode", p("bad.wav"), p("o.wav")}).exitCode, 1);
    // A missing output path is a usage error, so the exit code is 2.
    EXPECT_EQ(runVsktool({"sound", "encode", p("in.wav")}).exitCode, 2);
    // No refused encode may leave the output file behind.
    EXPECT_FALSE(fs::exists(dir.path() / "o"));
}

TEST(SoundCommand, BuildEncodesWavFoldersAndStoresOgg) {
    TempDir dir;
    const fs::path src = dir.path() / "src";
    put(src / "vk_data" / "main.txt", std::vector<std::uint8_t>{'\\', '\n'});
    put(src / "vk_se0" / "bell.wav", toneWav(1, 500));
    put(src / "vk_bgm" / "M01.wav", toneWav(2, 30000));
    // The .loop file beside M01.wav holds the loop start in frames as text.
    const std::string loop = "2000\n";
    put(src / "vk_bgm" / "M01.loop",
        std::span(reinterpret_cast<const std::uint8_t*>(loop.data()), loop.size()));
    const std::vector<std::uint8_t> ogg = {'O', 'g', 'g', 'S', 1, 2, 3};
    put(src / "vk_ogg1" / "V01.ogg", ogg);
    auto r = runVsktool({"build", src.string(), (dir.path() / "game").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    Archives archives(dir.path() / "game");
    archives.OpenArchives({}, "NULL");
    // Looked up as BELL although the file is bell.wav.
    const auto bell = archives.FindEntry(search::kEffects, "BELL");
    ASSERT_TRUE(bell);
    auto sound = decodeWadyOneShotEntry(*archives.readEntry(*bell));
    ASSERT_TRUE(sound) << sound.error();
    // 500 mono 16-bit frames give 1000 bytes of PCM.
    EXPECT_EQ(sound->pcm.size(), 1000u);
    const auto music = archives.FindEntry(search::kMusic, "M01");
    ASSERT_TRUE(music);
    const auto bytes = *archives.readEntry(*music);
    auto stream = checkWadyStream(bytes, bytes.size());
    ASSERT_TRUE(stream) << stream.error();
    // The expected 4000 is twice the 2000 frames in M01.loop, in step with the two channels of
    // M01.
    EXPECT_EQ(stream->loopStart, 4000u);
    // The .loop file only feeds the encoder and is not stored as an entry.
    EXPECT_FALSE(archives.FindEntry(search::kMusic, "M01.LOOP"));
    const auto voice = archives.FindEntry(search::kVoices, "V01");
    ASSERT_TRUE(voice);
    // The Ogg file is stored byte for byte as a voice.
    EXPECT_EQ(*archives.readEntry(*voice), ogg);
}

} // namespace
} // namespace veskar
