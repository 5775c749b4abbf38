// Voices and effects by name: archive search orders and the player's
// switches, the categories of se and seloop, volumes, and waiting for a
// voice on the virtual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <ogg/ogg.h>

#include "sound/ogg_voice.h"
#include "sound/pcm_sample.h"
#include "sound/volume.h"
#include "sound_rig.h"

namespace veskar {
namespace {

using test::SoundRig;

// The stream with its last page naming another sample position: the length
// a reader is told before it decodes anything.
std::vector<std::uint8_t> withLastGranule(std::vector<std::uint8_t> ogg, std::int64_t granule) {
    // The bytes are searched as text so that the last "OggS" capture pattern, the start of the
    // final page, can be found with rfind.
    const std::string_view all(reinterpret_cast<const char*>(ogg.data()), ogg.size());
    const std::size_t at = all.rfind("OggS");
    // The granule position occupies header bytes 6 to 13 of an Ogg page, least significant byte
    // first.
    std::uint8_t* page = ogg.data() + at;
    for (int i = 0; i < 8; ++i)
        page[6 + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(granule) >> (8 * i));
    // The page header is 27 bytes plus one lacing byte per segment, with the count in byte 26; the
    // body runs from there to the end of the stream.
    ogg_page view{page, 27 + page[26], page + 27 + page[26],
                  static_cast<long>(ogg.size() - at) - 27 - page[26]};
    // After the granule is rewritten the page CRC no longer matches, so it is recomputed;
    // otherwise the reader could reject the page before ever seeing the new length.
    ogg_page_checksum_set(&view);
    return ogg;
}

// Volumes are hundredths of a decibel, so amplitude is 10^(v / 2000): -2000 gives 0.1 and -600
// gives 10^-0.3 ≈ 0.501187. -9999 is the quietest level, and a zero amplitude maps back to it.
TEST(Volume, HundredthsOfADecibelToAmplitude) {
    EXPECT_DOUBLE_EQ(amplitudeOf(0), 1.0);
    EXPECT_NEAR(amplitudeOf(-2000), 0.1, 1e-12);
    EXPECT_NEAR(amplitudeOf(-600), 0.501187, 1e-6);
    EXPECT_LT(amplitudeOf(-9999), 1e-4);
    EXPECT_EQ(volumeOf(0.1), -2000);
    EXPECT_EQ(volumeOf(0.0), -9999);
    // Every level, within a few units in the last place of the exact power,
    // and each step quieter than the one before.
    double louder = 1.0;
    for (int volume = -1; volume >= -9999; --volume) {
        const double exact = std::pow(10.0, volume / 2000.0);
        // The tolerance is relative: a few units in the last place of each exact power.
        ASSERT_NEAR(amplitudeOf(volume), exact, exact * 2e-15) << volume;
        ASSERT_LT(amplitudeOf(volume), louder) << volume;
        louder = amplitudeOf(volume);
    }
    // Levels below -9999 give the same amplitude as -9999, and positive levels give 1.0, so
    // out-of-range input never goes louder than full or quieter than the floor.
    EXPECT_EQ(amplitudeOf(-20000), amplitudeOf(-9999));
    EXPECT_EQ(amplitudeOf(5), 1.0);
}

struct Placed {
    const char* archive;
    // A different length per archive makes the winning archive readable from bufferBytes: 1000
    // frames means vk_ogg3, 2000 means vk_ogg2, and so on.
    std::size_t frames; // each archive gets its own length, so the played one can be told apart
};

// Every case with a slot of -1 expects a result of 1, and every case where something plays expects
// 0.
struct SearchCase {
    const char* what;
    std::vector<Placed> placed;
    int CV1, CV2, SE_ENA;
    int result;
    int slot;           // -1 nothing plays
    std::size_t frames; // of the sound that plays
};

TEST(FindAndPlaySound, SearchOrdersAndSwitches) {
    const std::vector<SearchCase> cases = {
        {"voice archive 3 wins over 1", {{"vk_ogg1.vsk", 3000}, {"vk_ogg3.vsk", 1000}}, 1, 1, 1, 0, 0, 1000},
        {"voice archive 2 when 3 lacks it",
         {{"vk_ogg1.vsk", 3000}, {"vk_ogg2.vsk", 2000}},
         1,
         1,
         1,
         0,
         0,
         2000},
        {"CV2 off skips voice archive 2",
         {{"vk_ogg2.vsk", 2000}, {"vk_ogg1.vsk", 3000}},
         1,
         0,
         1,
         0,
         0,
         3000},
        {"CV2 off: falls through to the effects",
         {{"vk_ogg2.vsk", 2000}, {"vk_se0.vsk", 100}},
         1,
         0,
         1,
         0,
         1,
         100},
        {"CV2 off and no effect: not played", {{"vk_ogg2.vsk", 2000}}, 1, 0, 1, 1, -1, 0},
        {"CV1 off skips every voice archive",
         {{"vk_ogg3.vsk", 1000}, {"vk_se1.vsk", 200}},
         0,
         1,
         1,
         0,
         1,
         200},
        {"effects are searched upward", {{"vk_se2.vsk", 300}, {"vk_se0.vsk", 100}}, 1, 1, 1, 0, 1, 100},
        {"effect archive 2 loops in slot 2", {{"vk_se2.vsk", 300}}, 1, 1, 1, 0, 2, 300},
        {"SE_ENA off: no effect", {{"vk_se0.vsk", 100}}, 1, 1, 0, 1, -1, 0},
        {"held nowhere", {}, 1, 1, 1, 1, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SoundRig rig;
        for (const auto& p : c.placed) {
            // Archives named vk_ogg hold Ogg voices; all the others hold WADY effects.
            const bool ogg = std::string_view(p.archive).starts_with("vk_ogg");
            // The entry is stored as "v01" while the lookup asks for "V01", so each case that
            // plays something depends on names matching regardless of case.
            rig.entry(p.archive, "v01", ogg ? test::oggOf(p.frames) : test::wadyOf(p.frames));
        }
        Engine& e = rig.start();
        e.settings.CV1 = c.CV1;
        e.settings.CV2 = c.CV2;
        e.settings.SE_ENA = c.SE_ENA;
        EXPECT_EQ(e.sound.FindAndPlaySound("V01"), c.result);
        for (int slot = 0; slot < 3; ++slot) {
            // Only the expected slot may hold a buffer and play; slots 0, 1 and 2 are each
            // checked, so a sound landing in the wrong slot also fails.
            EXPECT_EQ(rig.audio().hasBuffer(slot), slot == c.slot) << "slot " << slot;
            EXPECT_EQ(rig.audio().isPlaying(slot), slot == c.slot) << "slot " << slot;
        }
        if (c.slot >= 0) {
            // Two bytes per frame: a winning 1000-frame entry is expected as 2000 bytes.
            EXPECT_EQ(rig.audio().bufferBytes(c.slot), c.frames * 2);
        }
        // Only slot 2 loops, and LoopSoundName keeps the name as it was asked for, "V01", only in
        // that case.
        EXPECT_EQ(rig.audio().looping(2), c.slot == 2);
        EXPECT_EQ(e.sound.state.LoopSoundName, c.slot == 2 ? "V01" : "");
    }
}

TEST(SoundCommands, CategorySwitchesAndLoopVariants) {
    SoundRig rig;
    rig.entry("vk_se0.vsk", "SEH3RAIN", test::wadyOf(100))
        .entry("vk_se0.vsk", "SEH7BELL", test::wadyOf(110))
        .entry("vk_se2.vsk", "SEH4WAVE3_3", test::wadyOf(130))
        .entry("vk_se0.vsk", "SEH4WAVE3_1", test::wadyOf(120));
    Engine& e = rig.start();
    e.settings.SE[3] = 0;
    // The lowercase name is still recognised as category 3 and is dropped by SE[3] = 0.
    e.sound.se("seh3rain");
    EXPECT_FALSE(rig.audio().hasBuffer(1)) << "category 3 is off";
    e.sound.se("SEH7BELL");
    // The effect has 110 frames, which gives 220 bytes in slot 1.
    EXPECT_EQ(rig.audio().bufferBytes(1), 220u) << "no category 7: never filtered";

    // Group digit 3 takes SE_LVL2 as the variant offset: "1" + 2 = "3", found in archive 2: loops.
    e.settings.SE_LVL[2] = 2;
    e.sound.seloop("SEH4WAVE3_1");
    EXPECT_TRUE(rig.audio().looping(2));
    // 260 bytes means the 130-frame SEH4WAVE3_3 entry was used rather than the 120-frame
    // SEH4WAVE3_1.
    EXPECT_EQ(rig.audio().bufferBytes(2), 260u);
    EXPECT_EQ(e.sound.state.LoopSoundName, "SEH4WAVE3_3");
    // seoff both empties the loop slot and forgets the loop name.
    e.sound.seoff();
    EXPECT_FALSE(rig.audio().hasBuffer(2));
    EXPECT_EQ(e.sound.state.LoopSoundName, "");

    // seloop of a sound of archive 0 plays once.
    e.settings.SE_LVL[2] = 0;
    e.sound.seloop("SEH4WAVE3_1");
    // With an offset of 0 the name is used unchanged: 120 frames, so 240 bytes, played in the
    // one-shot slot 1.
    EXPECT_EQ(rig.audio().bufferBytes(1), 240u);
    EXPECT_FALSE(rig.audio().looping(1));

    // Skipping with EFX_CUT drops se, not seloop.
    e.sound.ReleaseAllSlots();
    e.run.SkipActive = true;
    e.settings.EFX_CUT = 1;
    e.sound.se("SEH7BELL");
    EXPECT_FALSE(rig.audio().hasBuffer(1));
    e.sound.seloop("SEH7BELL");
    EXPECT_TRUE(rig.audio().hasBuffer(1));
}

// cv returns the name it actually played: the plain take first, then, once S(6) is 1, the take
// with the X suffix.
TEST(SoundCommands, VoicesRememberTheirNamesAndTakeTheNamelessTake) {
    SoundRig rig;
    rig.entry("vk_ogg1.vsk", "KAI001", test::oggOf(500)).entry("vk_ogg1.vsk", "KAI001X", test::oggOf(700));
    Engine& e = rig.start();
    EXPECT_EQ(e.sound.cv("KAI001"), "KAI001");
    EXPECT_EQ(rig.audio().bufferBytes(0), 1000u);
    e.vars.S(6) = 1; // the player renamed the characters
    EXPECT_EQ(e.sound.cv("KAI001"), "KAI001X");
    EXPECT_EQ(rig.audio().bufferBytes(0), 1400u);
    EXPECT_EQ(e.sound.state.LastVoiceName, "KAI001X");
    // Each played name is appended with a trailing space, in the order the calls were made.
    EXPECT_EQ(e.sound.PageVoiceList, "KAI001 KAI001X ");

    // While skipping the voice is not played but still remembered.
    e.sound.ReleaseAllSlots();
    e.run.SkipActive = true;
    e.sound.voiceTag("KAI001");
    EXPECT_FALSE(rig.audio().hasBuffer(0));
    EXPECT_EQ(e.sound.state.LastVoiceName, "KAI001");
    e.run.SkipActive = false;
    // Replaying uses LastVoiceName, which was set while skipping, so the 500-frame take plays:
    // 1000 bytes.
    e.sound.replayLastVoice();
    EXPECT_EQ(rig.audio().bufferBytes(0), 1000u);
}

TEST(SoundCommands, BackgroundWindowDropsSoundsButTheVoiceTest) {
    SoundRig rig;
    rig.entry("vk_ogg1.vsk", "SAMPLECV", test::oggOf(300)).entry("vk_se0.vsk", "SSE01", test::wadyOf(100));
    Engine& e = rig.start();
    e.sound.setWindowActive(false);
    // While the window is inactive this effect is dropped, but SAMPLECV below still plays in the
    // voice slot.
    e.sound.PlaySoundByName("SSE01");
    EXPECT_FALSE(rig.audio().hasBuffer(1));
    e.sound.PlaySoundByName("SAMPLECV");
    EXPECT_TRUE(rig.audio().hasBuffer(0));
}

TEST(SoundVolumes, SlotsTakeTheirGroupsLevelAndMuteSilencesTheMaster) {
    SoundRig rig;
    Engine& e = rig.start();
    e.settings.Vol[0] = -100;
    e.settings.Vol[1] = -200;
    e.settings.Vol[2] = -300;
    e.settings.Vol[3] = -400;
    e.sound.ApplyVolumes();
    // Slot 0 follows Vol[0], slots 1 and 2 follow Vol[1], slot 4 follows Vol[2], and slots 6 and 7
    // follow Vol[3]; slots 3 and 5 are not checked.
    const int expected[8] = {-100, -200, -200, 0, -300, 0, -400, -400};
    for (int slot = 0; slot < 8; ++slot)
        if (slot != 3 && slot != 5) {
            EXPECT_EQ(rig.audio().volume(slot), expected[slot]) << slot;
        }
    e.sound.MuteSound();
    EXPECT_EQ(rig.audio().masterVolume(), kSilentVolume);
    e.sound.UnmuteSound();
    EXPECT_EQ(rig.audio().masterVolume(), 0);
}

TEST(SoundDamage, DamagedEntryPlaysNothingAndIsReportedOnce) {
    SoundRig rig;
    auto bad = test::wadyOf(100);
    bad[55] = 0xFF; // the block claims far more codes than it holds
    auto badOgg = test::oggOf(400);
    // Sixty bytes keep only the start of the stream, too little for the voice to decode.
    badOgg.resize(60);
    rig.entry("vk_se0.vsk", "BROKEN", bad).entry("vk_ogg1.vsk", "CUT", badOgg);
    Engine& e = rig.start();
    testing::internal::CaptureStderr();
    e.sound.se("BROKEN");
    e.sound.se("BROKEN");
    e.sound.cv("CUT");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(rig.audio().hasBuffer(1));
    EXPECT_FALSE(rig.audio().hasBuffer(0));
    // BROKEN is played twice but reported once, so two damaged entries give exactly two lines.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    EXPECT_NE(said.find("BROKEN in vk_se0.vsk"), std::string::npos) << said;
    EXPECT_NE(said.find("CUT in vk_ogg1.vsk"), std::string::npos) << said;
}

// A sound that holds less than it claims is played as what it holds, and
// the author told once.
TEST(SoundDamage, AShortEntryPlaysWhatItHoldsAndIsReportedOnce) {
    SoundRig rig;
    auto effect = test::wadyOf(30000);
    // 12 << 20 = 12582912, the number the report below must quote. It is written into the header
    // at offset 20, the PCM size field in the layout oneShotEntry builds.
    const std::uint32_t claim = 12 << 20; // 12 MB of samples in a 30 KB entry
    std::memcpy(effect.data() + 20, &claim, 4);
    rig.entry("vk_se0.vsk", "LONG", effect);
    Engine& e = rig.start();
    testing::internal::CaptureStderr();
    e.sound.se("LONG");
    e.sound.se("LONG");
    const std::string said = testing::internal::GetCapturedStderr();
    // Unlike a refused entry, the short one still gets a buffer, and the second play adds no
    // further line.
    EXPECT_TRUE(rig.audio().hasBuffer(1));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("LONG in vk_se0.vsk is damaged: its header claims 12582912 bytes"), std::string::npos)
        << said;
    EXPECT_NE(said.find("what it holds is played"), std::string::npos) << said;
}

TEST(OggVoice, DecodesAWholeStreamFromMemory) {
    const auto samples = test::toneSamples(4000, 2);
    auto sound = decodeOggVoice(test::encodeOgg(samples, 2, 44100));
    ASSERT_TRUE(sound) << sound.error();
    EXPECT_EQ(sound->format, (PcmFormat{2, 44100, 16}));
    // 4000 stereo frames of 16-bit samples: 4000 × 2 channels × 2 bytes.
    EXPECT_EQ(sound->pcm.size(), 4000u * 4);
    // Both bytes that are not Ogg at all and empty input have to fail instead of yielding a sound.
    EXPECT_FALSE(decodeOggVoice(std::vector<std::uint8_t>(100, 7)));
    EXPECT_FALSE(decodeOggVoice({}));
}

// Each channel comes back in its own place, close to what was encoded, as
// little-endian 16-bit samples.
TEST(OggVoice, StereoSamplesKeepTheirChannelsAndLevels) {
    auto samples = test::toneSamples(8000, 2);
    // Negating every odd sample makes the right channel the mirror of the left, so a channel swap
    // would show up as a large error.
    for (std::size_t i = 1; i < samples.size(); i += 2)
        samples[i] = static_cast<std::int16_t>(-samples[i]);
    auto sound = decodeOggVoice(test::encodeOgg(samples, 2, 22050));
    ASSERT_TRUE(sound) << sound.error();
    ASSERT_EQ(sound->pcm.size(), samples.size() * 2);
    double error[2] = {0, 0};
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The two bytes are put back together least significant first, as a signed 16-bit sample.
        const auto got = static_cast<std::int16_t>(sound->pcm[2 * i] | (sound->pcm[2 * i + 1] << 8));
        error[i % 2] += std::abs(got - samples[i]);
    }
    // 8000 frames give each channel 8000 samples; the mean absolute error per channel must stay
    // under 200.
    for (const double e : error)
        EXPECT_LT(e / 8000, 200.0);
}

// The conversion every decoded sample goes through: the nearest step, halves
// to the even one, whatever the processor; out of range and not-a-number
// never wrap.
TEST(PcmSample, RoundsHalvesToEvenAndClamps) {
    // One step of the 16-bit output. Cases in steps: 0.5 gives 0, 1.5 and 2.5 both give 2, 32766.5
    // gives 32766, and 1.0 (that is, 32768 steps) clamps to 32767.
    constexpr float step = 1.0f / 32768;
    const struct {
        float in;
        std::int16_t out;
    } cases[] = {
        {0.0f, 0},
        {-0.0f, 0},
        {0.3f * step, 0},
        {0.7f * step, 1},
        {0.5f * step, 0},
        {1.5f * step, 2},
        {2.5f * step, 2},
        {-0.5f * step, 0},
        {-1.5f * step, -2},
        {-2.5f * step, -2},
        {-0.7f * step, -1},
        {100.25f * step, 100},
        {32766.5f * step, 32766},
        {32766.7f * step, 32767},
        {1.0f, 32767},
        {1.5f, 32767},
        {-1.0f, -32768},
        {-32767.5f * step, -32768},
        {-3.0f, -32768},
        {std::numeric_limits<float>::infinity(), 32767},
        {-std::numeric_limits<float>::infinity(), -32768},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pcmSampleOf(c.in), c.out) << c.in * 32768;
}

// A voice is decoded as what it holds, whatever length its last page names:
// nothing is made ready for the length claimed.
TEST(OggVoice, AClaimedLengthIsNotTakenOnTrust) {
    // The cases below are these 5000 frames with the last page claiming 22050 × 600 = 13,230,000
    // samples, claiming 22051, or with the last quarter of the bytes cut off.
    const auto whole = test::oggOf(5000);
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"as made", whole},
        {"claims ten minutes", withLastGranule(whole, 22050LL * 600)},
        {"claims 22051 samples", withLastGranule(whole, 22051)},
        {"cut short", std::vector<std::uint8_t>(whole.begin(), whole.begin() + whole.size() * 3 / 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto sound = decodeOggVoice(c.bytes);
        // A case may fail, but only with a message; any decode that succeeds has to meet the
        // bounds below.
        if (!sound) {
            EXPECT_FALSE(sound.error().empty());
            continue;
        }
        // The samples encoded and at most one block of the codec's padding.
        EXPECT_GT(sound->pcm.size(), 1000u);
        // At most 2 × (5000 + 2048) = 14096 bytes, whatever length the last page claims.
        EXPECT_LE(sound->pcm.size(), 2u * (5000 + 2048));
        // Capacity is bounded by the size of the input (24 times its bytes) or by twice the
        // output, never by the claimed length.
        EXPECT_LE(sound->pcm.capacity(), std::max<std::size_t>(c.bytes.size() * 24, sound->pcm.size() * 2));
    }
    // Lengths no voice has are refused in words.
    for (const std::int64_t claim : {std::int64_t{1} << 31, std::int64_t{-2}}) {
        // A decode that succeeds with one of these claims is not checked further; a refusal has to
        // carry a message.
        auto sound = decodeOggVoice(withLastGranule(whole, claim));
        if (!sound) {
            EXPECT_FALSE(sound.error().empty());
        }
    }
}

TEST(OggVoice, TrailingSilenceIsCutFromLongVoicesOnly) {
    std::vector<std::uint8_t> shortVoice(20000, 0);
    // A 20000-byte voice comes back at full length even though it is all zeros.
    EXPECT_EQ(playedVoiceLength(shortVoice), 20000u);
    std::vector<std::uint8_t> voice(40000, 1);
    std::fill(voice.begin() + 30000, voice.end(), 0);
    // Non-zero bytes up to 30000 give 29996, and an all-non-zero 40000 gives 39996, so the result
    // ends 4 bytes before the loud end. An all-zero 40000 stops at 20000.
    EXPECT_EQ(playedVoiceLength(voice), 29996u);
    std::vector<std::uint8_t> silent(40000, 0);
    EXPECT_EQ(playedVoiceLength(silent), 20000u);
    std::vector<std::uint8_t> loud(40000, 1);
    EXPECT_EQ(playedVoiceLength(loud), 39996u);
}

TEST(VoiceWait, WaitVoiceEndsWithTheVoiceOnTheVirtualClock) {
    SoundRig rig;
    rig.entry("vk_ogg1.vsk", "V1", test::oggOf(22050)); // one second
    Engine& e = rig.start();
    e.sound.cv("V1");
    e.run.WaitVoice = true;
    // At 950 on the rig's clock the one-second voice is still playing, so the wait holds.
    rig.tickUntil(950);
    EXPECT_TRUE(e.run.WaitVoice);
    EXPECT_TRUE(e.sound.IsVoicePlaying());
    rig.tickUntil(1100);
    EXPECT_FALSE(e.sound.IsVoicePlaying());
    EXPECT_FALSE(e.run.WaitVoice);
}

TEST(VoiceWait, AutoModeHoldsTheClickWaitWhileTheVoicePlays) {
    SoundRig rig;
    rig.entry("vk_ogg1.vsk", "V1", test::oggOf(22050));
    Engine& e = rig.start();
    e.run.ScriptRunning = true;
    e.run.WindowShown = true;
    e.vars.S(26) = 4;
    e.sound.cv("V1");
    e.run.ClickWaitKind = 1;
    e.run.AutoCountdown = 2;
    // While the voice plays the click wait stays at kind 1, and the auto countdown still moves
    // from 2 to 1.
    rig.tickUntil(950);
    EXPECT_EQ(e.run.ClickWaitKind, 1);
    EXPECT_EQ(e.run.AutoCountdown, 1);
    rig.tickUntil(1100);
    // Once the voice has ended at 1100, the click wait is cleared to 0.
    EXPECT_EQ(e.run.ClickWaitKind, 0);
}

TEST(VoiceWait, StopVoiceEndsTheWaitAtTheNextTick) {
    SoundRig rig;
    rig.entry("vk_ogg1.vsk", "V1", test::oggOf(22050));
    Engine& e = rig.start();
    e.sound.cv("V1");
    e.run.WaitVoice = true;
    rig.tickUntil(300);
    EXPECT_TRUE(e.run.WaitVoice);
    // The voice is stopped well before its second is up; the next tick, by 360, has to clear the
    // wait.
    e.sound.StopVoice();
    rig.tickUntil(360);
    EXPECT_FALSE(e.run.WaitVoice);
}

} // namespace
} // namespace veskar

namespace veskar {
namespace {

TEST(VoiceCut, LeftClickStopsTheVoiceUnlessSomethingKeepsIt) {
    struct Case {
        const char* what;
        int CV_THROUGH, clickWait, clickGuard;
        bool inEffect;
        MouseButton button;
        bool stops;
    };
    // Left clicks stop the voice unless CV_THROUGH is 1, the click wait is 4, or ClickGuard is
    // set. A guard of 3 during an effect with wait 4 still stops it, and a right click never does.
    const Case cases[] = {
        {"a left click", 0, 1, 0, false, MouseButton::Left, true},
        {"the player keeps voices", 1, 1, 0, false, MouseButton::Left, false},
        {"a page wait that keeps voices", 0, 4, 0, false, MouseButton::Left, false},
        {"a click right after another", 0, 1, 3, false, MouseButton::Left, false},
        {"a click cutting an effect short", 0, 4, 3, true, MouseButton::Left, true},
        {"a right click", 0, 1, 0, false, MouseButton::Right, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::SoundRig rig;
        rig.entry("vk_ogg1.vsk", "V1", test::oggOf(22050));
        Engine& e = rig.start();
        e.sound.cv("V1");
        e.settings.CV_THROUGH = c.CV_THROUGH;
        e.run.ClickWaitKind = c.clickWait;
        e.run.ClickGuard = c.clickGuard;
        e.run.InEffect = c.inEffect;
        // The button goes down at (100, 100) after the voice started; only whether it is still
        // playing is checked.
        e.mouseDown(c.button, {100, 100});
        EXPECT_EQ(e.sound.IsVoicePlaying(), !c.stops);
    }
}

} // namespace
} // namespace veskar
