// Animations: the entry table and its checks, the argument fields, the
// schedule that drops frames, DoubleFrame against its reference, and whole
// animations played on virtual time.

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "effect_rig.h"
#include "graphics/animation.h"
#include "graphics/animation_entry.h"
#include "graphics/double_frame.h"
#include "graphics/jpeg_decoder.h"
#include "graphics/jpeg_encoder.h"
#include "script/registers.h"
#include "sound/wady.h"

namespace veskar {
namespace {

using test::EffectRig;
using test::kGrey;
using K = AnimationFrameKind;

Picture solid(int w, int h, Colour c) {
    Picture p(w, h);
    p.fill(c);
    return p;
}

AnimationFrameData frame(K kind, const Picture& p, int x = 0, int y = 0) {
    return {kind, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), EncodeJpeg(p)};
}

// What the window shows of a JPEG of this colour.
Colour decodedColour(Colour c) { return DecodeJpeg(EncodeJpeg(solid(16, 16, c)))->pixel(8, 8); }

// Writes a little-endian 32-bit field at any offset (the entry's fields need not be aligned).
void putI32(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes.at(at + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(v >> (8 * i));
}

// --- The entry ----------------------------------------------------------------

TEST(AnimationEntry, ReadsWhatWasWritten) {
    const std::vector<std::uint8_t> sound = {1, 2, 3, 4, 5};
    const auto bytes = writeAnimationEntry(
        40, 16, 8,
        {frame(K::Full, solid(16, 8, 0)), frame(K::Patch, solid(8, 8, 0), 8, 0), {K::CatchUp, 0, 0, {}}},
        sound);
    const auto e = parseAnimationEntry(bytes, bytes.size());
    ASSERT_TRUE(e.has_value()) << e.error();
    EXPECT_EQ(e->frameCount, 3);
    EXPECT_EQ(e->period, 40);
    EXPECT_EQ(e->width, 16);
    EXPECT_EQ(e->kind, (std::vector<std::int16_t>{0, 1, 2}));
    EXPECT_EQ(e->fx, (std::vector<std::int16_t>{0, 8, 0}));
    EXPECT_EQ(e->offset[0], 24u + 14u * 3u);
    EXPECT_EQ(e->size[2], 0u);
    EXPECT_EQ(e->soundSize, 5u);
    EXPECT_EQ(e->soundOffset, bytes.size() - 5);
    EXPECT_TRUE(checkDoubledSize(*e).has_value());
}

TEST(AnimationEntry, DamagedEntriesAreRefusedSayingWhy) {
    const auto good = writeAnimationEntry(40, 16, 8, {frame(K::Full, solid(16, 8, 0))}, {});
    const std::size_t offsets = 24 + 6, sizes = 24 + 10;
    struct Case {
        std::function<void(std::vector<std::uint8_t>&)> damage;
        std::string message;
    };
    const Case cases[] = {
        {[](auto& b) { b.resize(20); }, "shorter than its 24-byte header"},
        {[](auto& b) { putI32(b, 0, 0); }, "frame count 0"},
        {[](auto& b) { putI32(b, 0, -5); }, "frame count -5"},
        {[](auto& b) { putI32(b, 0, 100000); }, "the arrays of 100000 frames need"},
        {[](auto& b) { putI32(b, 4, 0); }, "the period 0 ms"},
        {[&](auto& b) { putI32(b, offsets, -1); }, "frame 0: its data"},
        {[&](auto& b) { putI32(b, sizes, static_cast<std::int32_t>(b.size())); }, "lies outside the entry"},
        {[&](auto& b) { putI32(b, offsets, 0x7FFFFFFF); }, "lies outside the entry"},
        {[](auto& b) {
             putI32(b, 16, 10);
             putI32(b, 20, static_cast<std::int32_t>(b.size() - 4));
         },
         "the sound track"},
    };
    for (const Case& c : cases) {
        auto bytes = good;
        c.damage(bytes);
        const auto e = parseAnimationEntry(bytes, bytes.size());
        ASSERT_FALSE(e.has_value()) << c.message;
        EXPECT_NE(e.error().find(c.message), std::string::npos) << e.error();
    }
    auto wide = *parseAnimationEntry(good, good.size());
    for (const auto& [w, h] : {std::pair{1, 8}, {16, 0}, {5000, 8}}) {
        wide.width = w;
        wide.height = h;
        EXPECT_FALSE(checkDoubledSize(wide).has_value()) << w << " x " << h;
    }
}

// --- Arguments and schedule ------------------------------------------------------

TEST(AnimationArgs, FieldsFollowCommasAndBlanks) {
    struct Case {
        std::string text;
        std::string name;
        int x, y;
        std::string skip;
    };
    const Case cases[] = {
        {"op01,0,0,1", "op01", 0, 0, "1"},         {"op01, 10, 20, 1", "op01", 10, 10, " 20, 1"},
        {"op01,10", "op01", 10, 10, "10"},         {"op01", "op01", 0, 0, "op01"},
        {"op01 -5 7 V001", "op01", -5, 7, "V001"},
    };
    for (const Case& c : cases) {
        const AnimationArgs a = parseAnimationArgs(c.text);
        EXPECT_EQ(a.name, c.name) << c.text;
        EXPECT_EQ(a.x, c.x) << c.text;
        EXPECT_EQ(a.y, c.y) << c.text;
        EXPECT_EQ(a.skip, c.skip) << c.text;
    }
}

TEST(AnimationSchedule, DueTimesAndDroppedFrames) {
    EXPECT_EQ(animationDueTime(40, false, 10), 400u);
    EXPECT_EQ(animationDueTime(33, false, 30), 990u);
    EXPECT_EQ(animationDueTime(33, true, 30), 999u); // 30 frames a second
    EXPECT_EQ(animationDueTime(33, true, 3), 99u);
    EXPECT_EQ(animationDueTime(15, true, 15), 999u); // 15 frames a second
    EXPECT_EQ(animationDueTime(40, true, 25), 1000u);

    struct Case {
        std::int64_t late;
        std::int32_t period;
        AnimationStep step;
    };
    const Case cases[] = {
        {250, 100, {3, 2, 50}}, // two positions dropped, 50 ms to the next due time
        {100, 100, {1, 0, 0}},  // ready exactly one period late: no sleep
        {0, 100, {1, 0, 100}},  {-20, 100, {1, 0, 120}}, {200, 100, {3, 2, 100}},
    };
    for (const Case& c : cases) {
        const AnimationStep s = animationStep(c.late, c.period);
        EXPECT_EQ(s.advance, c.step.advance) << c.late;
        EXPECT_EQ(s.lag, c.step.lag) << c.late;
        EXPECT_EQ(s.sleep, c.step.sleep) << c.late;
    }
}

// --- DoubleFrame ----------------------------------------------------------------

TEST(DoubleFrame, ASmallFrameByHand) {
    Picture32 f;
    f.resize(2, 2);
    f.pixels = {0x000000FE, 0x00000002, 0x00FE0000, 0x00000000};
    Picture32 d;
    DoubleFrameReference(f, d);
    ASSERT_EQ(d.width, 4);
    ASSERT_EQ(d.height, 4);
    // Row 0: FE, avg = 7F + 01 = 80, then the last two columns repeat column 1.
    EXPECT_EQ(d.row(0)[0], 0x000000FEu);
    EXPECT_EQ(d.row(0)[1], 0x00000080u);
    EXPECT_EQ(d.row(0)[2], 0x00000080u);
    EXPECT_EQ(d.row(0)[3], 0x00000080u);
    EXPECT_EQ(d.row(1)[0], 0x007F007Fu); // between source rows 0 and 1
    // The last two rows repeat the two above them (here: rows 0 and 1).
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(d.row(2)[j], d.row(0)[j]);
        EXPECT_EQ(d.row(3)[j], d.row(1)[j]);
    }
    Picture32 tiny;
    tiny.resize(1, 5);
    DoubleFrame(tiny, d);
    EXPECT_EQ(d.width, 0);
}

TEST(DoubleFrame, TheVectorKernelMatchesTheReference) {
    std::mt19937 random(7);
    for (const auto& [w, h] :
         {std::pair{2, 2}, {3, 2}, {4, 3}, {5, 4}, {8, 2}, {9, 7}, {17, 5}, {400, 300}}) {
        Picture32 f;
        f.resize(w, h);
        for (auto& p : f.pixels)
            p = static_cast<std::uint32_t>(random());
        Picture32 expected, actual;
        DoubleFrameReference(f, expected);
        DoubleFrame(f, actual);
        EXPECT_EQ(actual, expected) << w << " x " << h;
    }
}

// --- Playing ----------------------------------------------------------------------

const Colour kRed = makeColour(220, 20, 20), kBlue = makeColour(20, 20, 220),
             kGreen = makeColour(20, 220, 20);

struct AnimationRig {
    explicit AnimationRig(const std::vector<std::uint8_t>& entry, const std::string& name = "MOVE")
        : rig("", [&](test::FixtureGame& g) { g.addEntry("vk_anim.vsk", name, entry); }) {}
    Engine& engine() { return *rig.engine; }
    EffectRig rig;
};

TEST(Animation, PlainFormPatchesAndTheLastFrame) {
    // A full red 64 x 64 frame, a blue 16 x 16 patch at (16, 16), a full green frame.
    const auto entry = writeAnimationEntry(50, 64, 64,
                                           {frame(K::Full, solid(64, 64, kRed)),
                                            frame(K::Patch, solid(16, 16, kBlue), 16, 16),
                                            frame(K::Full, solid(64, 64, kGreen))},
                                           {});
    AnimationRig a(entry);
    auto& host = a.rig.host;
    host.probe = {424, 324}; // inside the patch when the animation is drawn at (400, 300)
    const std::uint32_t t0 = a.rig.now();
    a.engine().animations.PlayAnimation("MOVE,400,300,0");
    EXPECT_EQ(a.rig.now(), t0 + 150);
    EXPECT_EQ(host.at(t0), decodedColour(kRed));
    EXPECT_EQ(host.at(t0 + 50), decodedColour(kBlue));
    EXPECT_EQ(host.at(t0 + 100), decodedColour(kGreen));
    // The last frame stays in nextScreen; around it the screen as it was.
    EXPECT_EQ(a.engine().pictures.nextScreen.pixel(424, 324), decodedColour(kGreen));
    EXPECT_EQ(a.engine().pictures.nextScreen.pixel(10, 10), kGrey);
    EXPECT_FALSE(a.engine().run.Busy);
    EXPECT_FALSE(a.engine().run.InEffect);
    EXPECT_FALSE(a.engine().run.CommandsLocked);
}

TEST(Animation, FramesAreDroppedToKeepTimeAndCaughtUp) {
    // Ten frames of 100 ms: full frames in turn red and blue, a patch at 3, a
    // full green frame at 4, and a catch-up frame at 5 that restores the
    // latest full frame dropped.
    std::vector<AnimationFrameData> frames;
    for (int i = 0; i < 10; ++i)
        frames.push_back(frame(K::Full, solid(32, 32, i % 2 == 0 ? kRed : kBlue)));
    frames[3] = frame(K::Patch, solid(16, 16, kBlue));
    frames[4] = frame(K::Full, solid(32, 32, kGreen));
    frames[5] = {K::CatchUp, 0, 0, {}};
    AnimationRig a(writeAnimationEntry(100, 32, 32, frames, {}));
    auto& host = a.rig.host;
    host.probe = {4, 4};
    const std::uint32_t t0 = a.rig.now();
    host.slowAt = t0 + 200; // frame 2 takes 250 ms too long: frames 3 and 4 are dropped
    host.slowBy = 250;
    a.engine().animations.PlayAnimation("MOVE,0,0,0");
    EXPECT_EQ(a.rig.now(), t0 + 1000);
    std::vector<std::uint32_t> times;
    for (const auto& s : host.shown)
        times.push_back(s.time - t0);
    // Frame 5 at 500 ms is the catch-up: frame 4 (green) comes back; the
    // patch of frame 3 is never drawn.
    EXPECT_EQ(times, (std::vector<std::uint32_t>{0, 100, 200, 500, 600, 700, 800, 900, 1000}));
    EXPECT_EQ(host.at(t0 + 499), decodedColour(kRed));
    EXPECT_EQ(host.at(t0 + 500), decodedColour(kGreen));
    EXPECT_EQ(host.at(t0 + 600), decodedColour(kRed));
}

// A click, or closing the window (refused while the animation plays), cuts
// an animation short only when its skip field allows it, and then says so in
// S036; an animation that may not be cut plays to its end either way.
TEST(Animation, AClickOrACloseCutsItShortOnlyWhenTheScriptAllows) {
    struct Case {
        const char* what;
        const char* argument;
        bool close; // the window's close button instead of a click
        std::uint32_t duration;
        int cut;
    } cases[] = {
        {"a click, skip 0", "MOVE,0,0,0", false, 1000, 0},
        {"a click, skip given by an expression", "move,0,0,V000+1", false, 200, 1},
        {"a close, skip 0", "MOVE,0,0,0", true, 1000, 0},
        {"a close, skip 1", "MOVE,0,0,1", true, 200, 1},
    };
    std::vector<AnimationFrameData> frames(20, frame(K::Full, solid(16, 16, kRed)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimationRig a(writeAnimationEntry(50, 16, 16, frames, {}));
        auto& e = a.engine();
        e.vars.S(reg::kAnimationCut) = 0;
        const std::uint32_t t0 = a.rig.now();
        bool closed = false;
        if (c.close) {
            a.rig.host.onMessages = [&] {
                if (closed || a.rig.now() < t0 + 120) return;
                closed = true;
                EXPECT_FALSE(e.FormCloseQuery()) << "no closing in the middle of it";
            };
        } else {
            a.rig.host.clickAt = t0 + 120;
        }
        e.animations.PlayAnimation(c.argument);
        EXPECT_EQ(a.rig.now(), t0 + c.duration); // a cut is seen after the frame at 150
        EXPECT_EQ(e.vars.S(reg::kAnimationCut), c.cut);
        EXPECT_FALSE(e.run.QuitRequested);
    }
}

TEST(Animation, TheDoubledFormFillsFromAHalfSizeFrame) {
    Picture small(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            small.setPixel(x, y, x < 4 ? kRed : kBlue);
    AnimationRig a(writeAnimationEntry(33, 8, 8, {frame(K::Full, small)}, {}));
    auto& e = a.engine();
    e.animations.PlayAnimationDoubled("MOVE,100,50,0");
    const Picture decoded = *DecodeJpeg(EncodeJpeg(small));
    Picture32 f;
    f.resize(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const Colour c = decoded.pixel(x, y); // 0x00BBGGRR
            f.row(y)[x] = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
        }
    Picture32 d;
    DoubleFrameReference(f, d);
    const Picture& window = a.rig.host.windowPicture();
    for (const auto& [x, y] : {std::pair{0, 0}, {5, 3}, {7, 1}, {8, 8}, {15, 15}, {14, 9}}) {
        const std::uint32_t v = d.row(y)[x];
        EXPECT_EQ(window.pixel(100 + x, 50 + y), makeColour((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF))
            << x << "," << y;
    }
    EXPECT_EQ(window.pixel(99, 50), kGrey);
    EXPECT_EQ(window.pixel(116, 50), kGrey);
    // A repaint before the next update shows white.
    EXPECT_EQ(e.pictures.nextScreen.pixel(400, 300), makeColour(255, 255, 255));
    EXPECT_EQ(e.settings.AnimQuality, 1);
}

TEST(Animation, ItsSoundTrackPlaysWithItsFramesAndEndsWithThem) {
    // Ten frames of 100 ms over a sound track of two seconds: the track
    // sounds from the first frame and is cut off when the animation ends.
    const std::vector<std::int16_t> tone(22050 * 2, 8000);
    const auto track = encodeWadyOneShot({1, 22050, 16}, tone);
    std::vector<AnimationFrameData> frames(10, frame(K::Full, solid(16, 16, kRed)));
    AnimationRig a(writeAnimationEntry(100, 16, 16, frames, track));
    auto& e = a.engine();
    e.AppIdle(); // the first pass opens the sound device
    a.rig.audio.startRecording();
    const std::uint32_t t0 = a.rig.now();
    e.animations.PlayAnimation("MOVE,0,0,0");
    const std::uint32_t t1 = a.rig.now();
    EXPECT_EQ(t1, t0 + 1000);
    a.rig.host.clock().sleep(500);
    const auto& mix = a.rig.audio.recorded();
    std::size_t first = mix.size(), last = 0;
    for (std::size_t i = 0; i < mix.size(); i += 2)
        if (mix[i] != 0) {
            first = std::min(first, i / 2);
            last = i / 2;
        }
    ASSERT_LT(first, mix.size());
    const double rate = VirtualAudioDevice::kMixRate / 1000.0;
    EXPECT_NEAR(first / rate, 0.0, 5.0);
    EXPECT_NEAR(last / rate, 1000.0, 5.0);
}

TEST(Animation, ALongSoundTrackIsStreamedFromTheAnimationFile) {
    // 4,000,000 bytes of track or more stream in the music slot while the
    // animation runs, and stop with it.
    const std::vector<std::int16_t> tone(4'100'000, 3000);
    const auto track = encodeWadyStream({2, 22050, 16}, tone, 5512, 0);
    ASSERT_GE(track.size(), kAnimationStreamedSound);
    std::vector<AnimationFrameData> frames(10, frame(K::Full, solid(16, 16, kRed)));
    AnimationRig a(writeAnimationEntry(100, 16, 16, frames, track));
    auto& e = a.engine();
    e.AppIdle();
    int streamedDuring = 0;
    a.rig.host.onMessages = [&] { streamedDuring = std::max(streamedDuring, e.music.StreamSource); };
    e.animations.PlayAnimation("MOVE,0,0,0");
    a.rig.host.onMessages = nullptr;
    EXPECT_EQ(streamedDuring, 2);
    EXPECT_EQ(e.music.StreamSource, 0);
}

TEST(Animation, ADamagedEntryPlaysNothingAndSaysWhy) {
    auto entry = writeAnimationEntry(50, 16, 16, {frame(K::Full, solid(16, 16, kRed))}, {});
    putI32(entry, 24 + 6, 1 << 30); // frame 0's data far outside
    std::ostringstream said;
    AnimationRig a(entry);
    auto& e = a.engine();
    const std::uint32_t t0 = a.rig.now();
    e.animations.PlayAnimation("MOVE,0,0,1");
    e.animations.PlayAnimation("NOSUCH,0,0,1");
    EXPECT_EQ(a.rig.now(), t0);
    EXPECT_TRUE(a.rig.host.shown.empty());
    EXPECT_FALSE(e.run.Busy);
    EXPECT_FALSE(e.run.CommandsLocked);
    EXPECT_EQ(e.diagnostics.written(), 1u);
}

} // namespace
} // namespace veskar
