/*
 * Plays numbered background music and an animation's sound track through one streaming slot.
 * PlayMusicNumber records the request in a script register and then starts, fades or stops the
 * stream. StartMusic waits while the window is inactive, and deferredMusicTick retries it after a
 * countdown of three calls. startFrom checks the WADY header, sizes the buffers from it and fills
 * all four quarters before looped play. MusicTick then follows the play position, decodes the
 * quarters already passed, steps any fade and applies the level. StreamSource is 1 for music and 2
 * for a sound track, and 0 when nothing is loaded.
 */
#include "sound/music.h"

#include <cstdio>

#include "core/bounded_numbers.h"
#include "platform/audio_device.h"
#include "script/registers.h"
#include "shell/engine.h"

namespace veskar {

namespace {
constexpr int kFadeFloor = -3000;
}

Music::Music(Engine& engine) : engine_(engine), audio_(engine.audio) {}

int Music::RequestedMusic() const { return engine_.vars.S(reg::kRequestedMusic); }
int Music::CurrentMusic() const { return engine_.vars.S(reg::kCurrentMusic); }

// A negative number asks for silence with a fade, and its magnitude becomes the fade step: -50
// fades by 50 each tick toward the floor. A request equal to the current piece is recorded but
// changes nothing else.
void Music::PlayMusicNumber(int n) {
    int fadeStep = 0;
    if (n < 0) {
        // INT_MIN has no negation; a step that large ends the fade at its first tick all the same.
        fadeStep = saturatedInt(-std::int64_t{n});
        n = 0;
    }
    auto& vars = engine_.vars;
    vars.S(reg::kRequestedMusic) = n;
    if (n == vars.S(reg::kCurrentMusic)) return;
    // With music off the request is still kept, but the current piece becomes 0. A later request
    // for the same number is then not mistaken for the piece already playing.
    if (engine_.settings.BGM_ENA != 0) {
        if (n > 0)
            StartMusic(n);
        else if (fadeStep > 0)
            StartFadeOut(fadeStep);
        else
            StopStream();
        vars.S(reg::kCurrentMusic) = n;
    } else {
        if (vars.S(reg::kCurrentMusic) != 0) StopStream();
        vars.S(reg::kCurrentMusic) = 0;
    }
}

// Asking for 0 first makes the second call differ from the current piece, so the requested piece
// starts again from its beginning. If the settings now disable music, it stops instead.
void Music::RestartMusic() {
    const int previous = RequestedMusic();
    PlayMusicNumber(0);
    PlayMusicNumber(previous);
}

void Music::StartMusic(int n) {
    if (!engine_.sound.windowActive()) {
        DeferredMusicNumber = n;
        engine_.run.DeferredMusic = 3;
        return;
    }
    engine_.run.DeferredMusic = 0;
    char name[16];
    // Names are M followed by at least two digits: 7 gives M07, and 123 gives M123.
    std::snprintf(name, sizeof name, "M%02d", n);
    const auto entry = engine_.archives.FindEntry(search::kMusic, name);
    if (entry) StartStream(*entry, name); // an absent piece plays nothing
}

void Music::deferredMusicTick() {
    auto& deferred = engine_.run.DeferredMusic;
    if (deferred <= 0) return;
    // Only the call that brings the count to zero starts the piece. If the window is still
    // inactive, StartMusic sets the count back to 3.
    if (--deferred == 0) StartMusic(DeferredMusicNumber);
}

void Music::StartStream(const EntryLocation& entry, std::string_view name) {
    if (!engine_.sound.SoundAvailable) return;
    engine_.frameTimer.FrameTimerStart();
    streamName_ = std::string(name);
    if (!reader_.open(entry.path, entry.offset, entry.size)) {
        StopStream();
        return; // a file that cannot be opened plays nothing
    }
    startFrom(1, entry.path.filename().string());
}

void Music::StartAnimationStream(const std::filesystem::path& file, std::uint64_t offset,
                                 std::uint64_t size) {
    if (!engine_.sound.SoundAvailable) return;
    engine_.frameTimer.FrameTimerStart();
    StopStream();
    streamName_ = "sound track";
    if (!reader_.open(file, offset, size)) return;
    startFrom(2, file.filename().string());
}

bool Music::startFrom(int source, std::string_view what) {
    // The level resets to the music volume setting and any fade is cleared. StreamSource stays 0
    // until the header checks and stream creation pass, so MusicTick ignores a half-built stream.
    MusicLevel = engine_.settings.Vol[2];
    FadeLevel = 0;
    audio_.release(kStreamSlot);
    audio_.release(kFreedSlot);
    StreamSource = 0;

    std::array<std::uint8_t, kWadyHeaderSize> head{};
    if (!reader_.read(0, head) || std::string_view(reinterpret_cast<const char*>(head.data()), 4) != "WADY") {
        reader_.close();
        return false;
    }
    auto header = checkWadyStream(head, reader_.size());
    if (!header) {
        engine_.sound.reportDamaged(what, streamName_, header.error());
        reader_.close();
        return false;
    }
    header_ = *header;
    // QuarterBytes holds 16-bit PCM for quarterFrames frames: 11025 stereo frames give 11025*2*2 =
    // 44100 bytes. The code offsets here count from after the header.
    const std::size_t c = static_cast<std::size_t>(header_.channels);
    QuarterBytes = static_cast<std::size_t>(header_.quarterFrames) * c * 2;
    DataEnd = kWadyHeaderSize + header_.codeSize;
    LoopStart = kWadyHeaderSize + header_.loopStart;
    StreamReadPos = kWadyHeaderSize;
    predictors_ = {0, 0};
    codes_.resize(static_cast<std::size_t>(header_.quarterFrames) * c);
    samples_.resize(codes_.size());
    pcm_.resize(QuarterBytes);
    StreamSource = source;

    if (!audio_.createStream(kStreamSlot, header_.format, QuarterBytes)) {
        StreamSource = 0;
        reader_.close();
        return false;
    }
    // All four quarters are decoded before play, so the ring starts full. With NextQuarter at 0,
    // quarter 0 is the first refilled once play moves into quarter 1.
    for (int q = 0; q < 4; ++q) {
        if (!decodeQuarter(samples_)) return false;
        audio_.writeQuarter(kStreamSlot, q, pcm_);
    }
    audio_.rewind(kStreamSlot);
    audio_.setVolume(kStreamSlot, MusicLevel);
    audio_.play(kStreamSlot, true);
    NextQuarter = 0;
    return true;
}

// One quarter of codes from the read position; where the codes end, the
// piece goes on from its loop start with the predictors saved for it.
bool Music::decodeQuarter(std::span<std::int16_t> out) {
    const std::size_t c = static_cast<std::size_t>(header_.channels);
    std::size_t done = 0;
    auto& S057 = engine_.vars.S(reg::kMusicOnce);
    // Loops until the quarter is full, so one quarter may span the end of the codes and the loop
    // start. At each wrap the predictors are reset to the saved loop ones. The once-only register
    // moves from 1 to 2 at the first wrap, and the decoder's last argument is set from then on.
    while (done < codes_.size()) {
        if (StreamReadPos >= DataEnd) {
            predictors_ = header_.loopPredictors;
            if (S057 == 1) S057 = 2; // a piece meant to play once falls silent here
            StreamReadPos = LoopStart;
        }
        // take is bounded both by the room left in the quarter and by the codes left before
        // DataEnd. There is one code per sample, so take / c is a count of frames.
        const std::size_t take =
            static_cast<std::size_t>(std::min<std::uint64_t>(codes_.size() - done, DataEnd - StreamReadPos));
        const std::span<std::uint8_t> chunk(codes_.data() + done, take);
        if (!reader_.read(StreamReadPos, chunk)) {
            failStream("the file could not be read");
            return false;
        }
        DecodeWadyStream(chunk, out.subspan(done, take), header_.stepMultiplier, predictors_,
                         header_.channels, take / c, S057 >= 2);
        StreamReadPos += take;
        done += take;
    }
    // Samples go out little-endian: -2 (0xFFFE) becomes the bytes FE, FF.
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto v = static_cast<std::uint16_t>(out[i]);
        pcm_[2 * i] = static_cast<std::uint8_t>(v & 0xFF);
        pcm_[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    return true;
}

void Music::failStream(std::string_view problem) {
    engine_.diagnostics.report("music " + streamName_ + " stops: " + std::string(problem));
    StopStream();
}

void Music::StopStream() {
    if (StreamSource != 0) {
        StreamSource = 0;
        if (engine_.sound.SoundAvailable) audio_.release(kStreamSlot);
    }
    reader_.close();
}

void Music::StopAnimationStream() {
    StreamSource = 0;
    if (engine_.sound.SoundAvailable) audio_.release(kStreamSlot);
    reader_.close();
}

// Starting one below the level keeps FadeLevel nonzero for levels of 0 or below, since MusicTick
// reads 0 as no fade.
void Music::StartFadeOut(int step) {
    FadeLevel = saturatedInt(std::int64_t{MusicLevel} - 1);
    FadeStep = step;
}

void Music::MusicTick() {
    Sound& sound = engine_.sound;
    if (!sound.SoundAvailable || StreamSource == 0 || !audio_.hasBuffer(kStreamSlot)) return;
    // While not muted, every eighth call sets the device's master volume again from the stored
    // one.
    if (!sound.SoundMuted && ++ticks_ % 8 == 0) audio_.setMasterVolume(sound.MasterVolume);
    if (FadeLevel != 0) {
        // Level and step may be anything a setting or a script gave.
        const std::int64_t next = std::int64_t{FadeLevel} - FadeStep;
        // For example, a level of -2900 with a step of 200 gives -3100, which is below the -3000
        // floor, so the stream stops and the fade ends.
        if (next < kFadeFloor) {
            StopStream();
            FadeLevel = 0;
            return;
        }
        FadeLevel = static_cast<int>(next);
        MusicLevel = FadeLevel;
    } else {
        MusicLevel = engine_.settings.Vol[2];
    }
    // The byte position divided by QuarterBytes names the quarter being heard, and every quarter
    // behind it is refilled in ring order. A failed decode has already stopped the stream, so
    // returning skips setting the volume.
    const int q = static_cast<int>(audio_.playPosition(kStreamSlot) / QuarterBytes) & 3;
    while (q != NextQuarter) {
        if (!decodeQuarter(samples_)) return;
        audio_.writeQuarter(kStreamSlot, NextQuarter, pcm_);
        NextQuarter = (NextQuarter + 1) & 3;
    }
    applyStreamVolume();
}

// The animation slot follows the music level as well.
void Music::applyStreamVolume() {
    if (!engine_.sound.SoundAvailable) return;
    audio_.setVolume(kStreamSlot, MusicLevel);
    audio_.setVolume(kAnimationSlot, MusicLevel);
}

} // namespace veskar
