/*
 * Implements the audio device as a clock-driven model. Each slot keeps its samples and a reference
 * point (frame originFrame at mix frame originMix), so its position at any moment is computed from
 * the clock. Calls that touch a slot go through slotAt, which first mixes up to now, so a change
 * of volume, rate or content only affects what comes after it. While recording, the mix of all
 * playing slots is appended to mix_ a second at a time. Before recording starts, the mixed mark
 * simply follows the clock.
 */
#include "sound/software_mixer.h"

#include <algorithm>
#include <cstring>

#include "sound/volume.h"

namespace veskar {

SoftwareMixer::Slot* SoftwareMixer::slotAt(int slot) {
    if (slot < 0 || slot >= kSoundSlotCount) return nullptr;
    mixToNow();
    return &slots_[static_cast<std::size_t>(slot)];
}

// Virtual milliseconds as mix frames; the clock's 32-bit wrap is far beyond any run.
std::uint64_t SoftwareMixer::nowMix() {
    // For example, 1500 virtual ms gives 1500*44100/1000 = 66150 mix frames.
    return static_cast<std::uint64_t>(clock_.tickCount()) * kMixRate / 1000;
}

std::uint64_t SoftwareMixer::frameAt(const Slot& s, std::uint64_t at) const {
    // While stopped, or at or before its origin, a slot stays at its origin frame. Otherwise it
    // advances at its own rate per mix frame, so a 22050 Hz slot moves one frame every two mix
    // frames.
    if (!s.playing || at <= s.originMix) return s.originFrame;
    return s.originFrame + (at - s.originMix) * static_cast<std::uint64_t>(s.rate) / kMixRate;
}

bool SoftwareMixer::playingAt(const Slot& s, std::uint64_t at) const {
    if (!s.present || !s.playing) return false;
    // A looping slot counts as playing indefinitely; a one-shot plays until its position reaches
    // its length.
    return s.loop || frameAt(s, at) < s.frames();
}

void SoftwareMixer::freeze(Slot& s) {
    const std::uint64_t now = nowMix();
    s.originFrame = frameAt(s, now);
    // Wrapping a looping slot keeps the stored frame within the buffer.
    if (s.loop && s.frames() > 0) s.originFrame %= s.frames();
    s.originMix = now;
}

void SoftwareMixer::mixToNow() {
    const std::uint64_t now = nowMix();
    // Without recording nothing is mixed, but the mark still moves, so recording starts from the
    // moment it is turned on rather than from clock zero.
    if (!recording_) {
        mixed_ = now;
        return;
    }
    // A second at a time, so a long stretch without calls needs little memory.
    while (mixed_ < now) {
        const std::uint64_t end = std::min<std::uint64_t>(now, mixed_ + kMixRate);
        mixRange(mixed_, end);
        mixed_ = end;
    }
}

void SoftwareMixer::mixRange(std::uint64_t from, std::uint64_t to) {
    const std::size_t start = mix_.size();
    const std::size_t count = static_cast<std::size_t>(to - from) * 2;
    mix_.resize(start + count, 0);
    std::vector<double> acc(count, 0.0);
    const double masterGain = amplitudeOf(master_);
    for (const Slot& s : slots_) {
        // For each output frame, the slot's frame comes from frameAt. A one-shot stops adding at
        // its end, and a loop wraps. Mono is copied to both sides, scaled by the master amplitude
        // times the slot's.
        if (!s.present || !s.playing || s.frames() == 0) continue;
        const double gain = masterGain * amplitudeOf(s.volume);
        const std::size_t frames = s.frames();
        for (std::uint64_t m = from; m < to; ++m) {
            std::uint64_t f = frameAt(s, m);
            if (f >= frames) {
                if (!s.loop) break;
                f %= frames;
            }
            const std::size_t i = static_cast<std::size_t>(m - from) * 2;
            if (s.format.channels == 2) {
                acc[i] += s.samples[f * 2] * gain;
                acc[i + 1] += s.samples[f * 2 + 1] * gain;
            } else {
                acc[i] += s.samples[f] * gain;
                acc[i + 1] += s.samples[f] * gain;
            }
        }
    }
    // The sum is clamped to 16 bits only after every slot is added, so loud overlapping slots clip
    // instead of wrapping around.
    for (std::size_t i = 0; i < count; ++i)
        mix_[start + i] = static_cast<std::int16_t>(std::clamp(acc[i], -32768.0, 32767.0));
}

std::size_t SoftwareMixer::bufferBytes(int slot) const {
    if (slot < 0 || slot >= kSoundSlotCount) return 0;
    return slots_[static_cast<std::size_t>(slot)].samples.size() * 2;
}

int SoftwareMixer::volume(int slot) const {
    if (slot < 0 || slot >= kSoundSlotCount) return kSilentVolume;
    return slots_[static_cast<std::size_t>(slot)].volume;
}

bool SoftwareMixer::looping(int slot) const {
    if (slot < 0 || slot >= kSoundSlotCount) return false;
    const Slot& s = slots_[static_cast<std::size_t>(slot)];
    return s.playing && s.loop;
}

void SoftwareMixer::close() {
    mixToNow();
    for (Slot& s : slots_)
        s = Slot{};
}

void SoftwareMixer::setMasterVolume(int volume) {
    mixToNow();
    // Volumes are kept between kSilentVolume and 0.
    master_ = std::clamp(volume, kSilentVolume, 0);
}

bool SoftwareMixer::createBuffer(int slot, const PcmFormat& format, std::size_t bytes) {
    Slot* s = slotAt(slot);
    if (!s || format.channels < 1 || format.channels > 2 || format.bitsPerSample != 16 ||
        format.sampleRate <= 0)
        return false;
    // A new buffer keeps the slot's volume but resets everything else, including playing and
    // position. Bytes are rounded down to whole frames: 10 bytes of stereo give 4 samples.
    const int volume = s->volume;
    *s = Slot{};
    s->present = true;
    s->format = format;
    s->rate = format.sampleRate;
    s->volume = volume;
    s->samples.assign(bytes / 2 / static_cast<std::size_t>(format.channels) * format.channels, 0);
    return true;
}

void SoftwareMixer::writeBuffer(int slot, std::size_t offset, std::span<const std::uint8_t> pcm) {
    Slot* s = slotAt(slot);
    if (!s || !s->present) return;
    const std::size_t bytes = s->samples.size() * 2;
    if (offset >= bytes) return;
    const std::size_t n = std::min(pcm.size(), bytes - offset) / 2;
    // An odd offset is taken down to the even byte below. Input is read as little-endian pairs and
    // stored as host int16 values.
    auto* out = reinterpret_cast<std::uint8_t*>(s->samples.data()) + (offset & ~std::size_t{1});
    for (std::size_t i = 0; i < n; ++i) {
        const auto v = static_cast<std::int16_t>(pcm[2 * i] | (pcm[2 * i + 1] << 8));
        std::memcpy(out + 2 * i, &v, 2);
    }
}

bool SoftwareMixer::createStream(int slot, const PcmFormat& format, std::size_t quarterBytes) {
    // A stream is a buffer of four quarters, and play always loops it.
    if (!createBuffer(slot, format, quarterBytes * 4)) return false;
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    s.stream = true;
    s.quarterBytes = quarterBytes;
    return true;
}

void SoftwareMixer::writeQuarter(int slot, int quarter, std::span<const std::uint8_t> pcm) {
    Slot* s = slotAt(slot);
    if (!s || !s->stream || quarter < 0 || quarter > 3) return;
    writeBuffer(slot, static_cast<std::size_t>(quarter) * s->quarterBytes,
                pcm.first(std::min(pcm.size(), s->quarterBytes)));
}

void SoftwareMixer::rewind(int slot) {
    Slot* s = slotAt(slot);
    if (!s || !s->present) return;
    s->originFrame = 0;
    s->originMix = nowMix();
}

void SoftwareMixer::play(int slot, bool loop) {
    Slot* s = slotAt(slot);
    if (!s || !s->present) return;
    freeze(*s);
    // A one-shot that has run past its end is held at its end, so it stays finished unless
    // rewound. If it now loops, the modulo below starts it at frame 0.
    if (!s->loop && s->originFrame >= s->frames()) s->originFrame = s->frames();
    s->loop = loop || s->stream;
    if (s->loop && s->frames() > 0) s->originFrame %= s->frames();
    s->playing = true;
}

void SoftwareMixer::stop(int slot) {
    Slot* s = slotAt(slot);
    if (!s || !s->present) return;
    freeze(*s);
    s->playing = false;
}

void SoftwareMixer::release(int slot) {
    Slot* s = slotAt(slot);
    if (!s) return;
    const int volume = s->volume;
    *s = Slot{};
    s->volume = volume;
}

bool SoftwareMixer::hasBuffer(int slot) {
    Slot* s = slotAt(slot);
    return s && s->present;
}

bool SoftwareMixer::isPlaying(int slot) {
    Slot* s = slotAt(slot);
    return s && playingAt(*s, nowMix());
}

std::size_t SoftwareMixer::playPosition(int slot) {
    Slot* s = slotAt(slot);
    if (!s || !s->present || s->frames() == 0) return 0;
    std::uint64_t f = frameAt(*s, nowMix());
    // The position is returned in bytes: a loop wraps, and a one-shot stops at its length. Stereo
    // frame 1000 gives 4000 bytes.
    f = s->loop ? f % s->frames() : std::min<std::uint64_t>(f, s->frames());
    return static_cast<std::size_t>(f) * static_cast<std::size_t>(s->format.frameBytes());
}

void SoftwareMixer::setVolume(int slot, int volume) {
    Slot* s = slotAt(slot);
    if (s) s->volume = std::clamp(volume, kSilentVolume, 0);
}

void SoftwareMixer::setFrequency(int slot, int sampleRate) {
    Slot* s = slotAt(slot);
    if (!s || !s->present || sampleRate <= 0) return;
    // Freezing first makes the frames already played count at the old rate and only later ones at
    // the new rate.
    freeze(*s);
    s->rate = sampleRate;
}

} // namespace veskar
