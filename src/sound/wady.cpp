/*
 * Reads and writes WADY sound entries: a 48-byte header, then either one-shot blocks (one per
 * channel, decoded whole into PCM) or stream codes (one byte per sample, decoded in pieces). The
 * step tables are built at compile time by mirroring two tables of magnitudes with their
 * negatives. A one-shot entry is decoded in two passes over the same walker: samplesOfBlock counts
 * what the codes give, and only then is the PCM allocated and filled by decodeBlockInto,
 * interleaving stereo. Streams are checked by checkWadyStream and decoded by DecodeWadyStream,
 * whose predictors carry over from one call to the next. The encoders write the same layouts,
 * picking for each sample the code that lands closest.
 */
#include "sound/wady.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/byte_reader.h"

namespace veskar {

namespace {

// Magnitudes of the stream deltas; kS is built from them.
constexpr std::array<std::int16_t, 64> kT = {0,   2,   4,   6,   8,   10,  12,  15,  18,  21,  24,  28,  32,
                                             36,  40,  44,  49,  54,  59,  64,  70,  76,  82,  88,  95,  102,
                                             109, 116, 124, 132, 140, 148, 160, 170, 180, 190, 200, 210, 220,
                                             230, 240, 255, 270, 285, 300, 320, 340, 360, 380, 400, 425, 450,
                                             475, 500, 525, 550, 580, 610, 650, 700, 750, 800, 900, 1000};
// Magnitudes of the one-shot deltas; kD is built from them.
constexpr std::array<std::int16_t, 32> kU = {0,    4,    8,    12,   19,   24,   30,   38,   47,   59,  74,
                                             92,   115,  144,  180,  225,  281,  352,  440,  550,  687, 859,
                                             1073, 1342, 1678, 2097, 2621, 3277, 4096, 5120, 6400, 8000};
// Ramp lengths, chosen by bits 1 to 3 of the first byte of a two-byte one-shot code.
constexpr std::array<std::uint16_t, 8> kR = {3, 4, 5, 6, 8, 16, 32, 256};

// Stream byte b below 64 adds kT[b], byte 64 adds nothing, and bytes 65 to 127 subtract kT[b -
// 64], so each magnitude has a code of each sign.
constexpr std::array<std::int16_t, 128> makeS() {
    std::array<std::int16_t, 128> s{};
    for (int b = 0; b < 64; ++b)
        s[b] = kT[b];
    s[64] = 0;
    for (int b = 65; b < 128; ++b)
        s[b] = static_cast<std::int16_t>(-kT[b - 64]);
    return s;
}
// One-shot code v below 32 adds kU[v] and v from 32 to 63 subtracts kU[v - 32]; both 0 and 32 add
// nothing.
constexpr std::array<std::int16_t, 64> makeD() {
    std::array<std::int16_t, 64> d{};
    for (int v = 0; v < 32; ++v)
        d[v] = kU[v];
    for (int v = 32; v < 64; ++v)
        d[v] = static_cast<std::int16_t>(-kU[v - 32]);
    return d;
}
constexpr std::array<std::int16_t, 128> kS = makeS();
constexpr std::array<std::int16_t, 64> kD = makeD();

// Keeps the low 16 bits, so a sum that leaves the 16-bit range wraps around instead of clamping:
// 32767 + 4 becomes -32765.
std::int16_t wrap16(std::int32_t v) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(v) & 0xFFFF));
}
// A signed number of `bits` bits.
int signedBits(int v, int bits) {
    // Two's complement of the low `bits` bits: signedBits(0x3F, 6) is 31 - 32 = -1, and
    // signedBits(0x20, 6) is -32.
    const int sign = 1 << (bits - 1);
    return (v & (sign - 1)) - (v & sign);
}

// Low byte first, matching the byte order in which the entries store their fields.
void putU16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void putU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Decoded PCM beyond this (six minutes of 44.1 kHz stereo) is taken for a
// damaged size: effects are decoded whole.
constexpr std::uint32_t kMaxPcmSize = 64u << 20;

} // namespace

// The tables are constexpr objects with static lifetime, so the returned references stay valid.
const std::array<std::int16_t, 128>& wadyStreamSteps() { return kS; }
const std::array<std::int16_t, 64>& wadyOneShotSteps() { return kD; }
const std::array<std::uint16_t, 8>& wadyRampLengths() { return kR; }

// Checks only the magic and the PCM format; stream fields are checked by checkWadyStream and
// one-shot sizes by decodeWadyOneShotEntry. Bytes 4 and 40 to 45 are not read, and the channel
// count at offset 6 is kept apart from the format's at 34.
std::expected<WadyHeader, std::string> parseWadyHeader(std::span<const std::uint8_t> entry) {
    if (entry.size() < kWadyHeaderSize)
        return std::unexpected("entry of " + std::to_string(entry.size()) +
                               " bytes is shorter than the 48-byte header");
    const std::uint8_t* p = entry.data();
    if (std::memcmp(p, "WADY", 4) != 0) return std::unexpected("does not start with WADY");
    WadyHeader h;
    h.stepMultiplier = p[5];
    h.channels = loadU16(p + 6);
    h.quarterFrames = loadU32(p + 8);
    h.codeSize = loadU32(p + 12);
    h.frames = loadU32(p + 16);
    h.pcmSize = loadU32(p + 20);
    h.loopStart = loadU32(p + 24);
    h.loopPredictors = {static_cast<std::int16_t>(loadU16(p + 28)),
                        static_cast<std::int16_t>(loadU16(p + 30))};
    const int tag = loadU16(p + 32);
    h.format.channels = loadU16(p + 34);
    h.format.sampleRate = static_cast<int>(loadU32(p + 36));
    h.format.bitsPerSample = loadU16(p + 46);
    // All fields are read before any is judged, so every rejection names the value found.
    if (tag != 1) return std::unexpected("format tag " + std::to_string(tag) + " is not PCM");
    if (h.format.channels != 1 && h.format.channels != 2)
        return std::unexpected(std::to_string(h.format.channels) + " channels (1 or 2 are played)");
    if (h.format.bitsPerSample != 16)
        return std::unexpected(std::to_string(h.format.bitsPerSample) + " bits per sample (16 are played)");
    if (h.format.sampleRate < 1000 || h.format.sampleRate > 192000)
        return std::unexpected("sample rate " + std::to_string(h.format.sampleRate) + " Hz");
    return h;
}

namespace {

// Walks the codes of one channel block (u32 not read, u32 code count n, i16
// first sample, codes), handing each sample to `put`, which returns false
// when it has no room for it. Returns the samples handed over.
template <typename Put>
std::expected<std::size_t, std::string> walkOneShotBlock(std::span<const std::uint8_t> block, Put put) {
    // Ten bytes hold the two counts and the first sample. n counts codes, not bytes, and a
    // two-byte code takes two, so n above the byte count can never be met.
    if (block.size() < 10)
        return std::unexpected("channel block of " + std::to_string(block.size()) + " bytes");
    const std::uint32_t n = loadU32(block.data() + 4);
    const std::span<const std::uint8_t> codes = block.subspan(10);
    if (n > codes.size())
        return std::unexpected("code count " + std::to_string(n) + " is more than the block's " +
                               std::to_string(codes.size()) + " code bytes");
    std::size_t written = 0;
    const auto write = [&](std::int16_t v) {
        if (!put(v)) return false;
        ++written;
        return true;
    };
    const auto tooMany = [] {
        return std::unexpected(std::string("codes give more samples than the PCM size"));
    };
    // The first sample is handed over before any code, so a block always gives at least one
    // sample.
    std::int16_t p = static_cast<std::int16_t>(loadU16(block.data() + 8));
    if (!write(p)) return tooMany();
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        // Three hundred codes before the end the predictor drops to zero. The signed cast keeps n
        // - 300 from wrapping when n is below 300, so shorter blocks never reset.
        if (static_cast<std::int64_t>(i) == static_cast<std::int64_t>(n) - 300) p = 0;
        if (at >= codes.size()) return std::unexpected("codes run past the end of the block");
        const std::uint8_t c0 = codes[at++];
        // An odd byte is a one-byte code v = bits 1 to 7. With bit 6 set it is an absolute sample:
        // 0x83 gives v 0x41 and p = 1 * 1024. Otherwise it adds kD[v]: 0x05 gives v 2 and p +
        // kD[2].
        if (c0 & 1) {
            const int v = (c0 >> 1) & 0x7F;
            if (v & 0x40)
                p = static_cast<std::int16_t>(signedBits(v & 0x3F, 6) * 1024);
            else
                p = wrap16(p + kD[static_cast<std::size_t>(v)]);
            if (!write(p)) return tooMany();
        } else {
            if (at >= codes.size()) return std::unexpected("a two-byte code runs past the end of the block");
            const std::uint8_t c1 = codes[at++];
            const int c = c0 + 256 * c1;
            const int r = kR[static_cast<std::size_t>((c0 >> 1) & 7)];
            const auto target = static_cast<std::int16_t>(static_cast<std::uint16_t>(c & 0xFFF0));
            const float step = static_cast<float>(target - p) / static_cast<float>(r);
            float x = static_cast<float>(p);
            for (int k = 0; k < r; ++k) {
                x += step;
                if (!write(static_cast<std::int16_t>(x))) return tooMany();
            }
            p = target;
        }
    }
    // Counts the first sample and every ramp sample, not the codes.
    return written;
}

// How many samples the codes of a block give, without keeping them.
std::expected<std::size_t, std::string> samplesOfBlock(std::span<const std::uint8_t> block) {
    // A `put` that always accepts turns the walk into a count; damaged codes are still reported.
    return walkOneShotBlock(block, [](std::int16_t) { return true; });
}

// Decodes a block into every `stride`-th 16-bit little-endian sample of `pcm`
// from sample `first` on.
std::expected<std::size_t, std::string> decodeBlockInto(std::span<const std::uint8_t> block,
                                                        std::span<std::uint8_t> pcm, std::size_t first,
                                                        std::size_t stride) {
    // Once an index passes the end of `pcm`, the walker reports that the codes give more samples
    // than the PCM size.
    std::size_t at = first;
    const std::size_t samples = pcm.size() / 2;
    return walkOneShotBlock(block, [&](std::int16_t v) {
        if (at >= samples) return false;
        putU16(pcm.data() + 2 * at, static_cast<std::uint16_t>(v));
        at += stride;
        return true;
    });
}

} // namespace

std::expected<std::size_t, std::string> DecodeWadyOneShot(std::span<const std::uint8_t> block,
                                                          std::span<std::int16_t> output, int stride) {
    // A stride below 1 is taken as 1; samples that do not fit `output` end the walk with an error.
    const std::size_t step = static_cast<std::size_t>(std::max(stride, 1));
    std::size_t at = 0;
    return walkOneShotBlock(block, [&](std::int16_t v) {
        if (at >= output.size()) return false;
        output[at] = v;
        at += step;
        return true;
    });
}

std::expected<DecodedSound, std::string> decodeWadyOneShotEntry(std::span<const std::uint8_t> entry) {
    auto header = parseWadyHeader(entry);
    if (!header) return std::unexpected(header.error());
    // An odd byte count is rounded down to whole 16-bit samples.
    const std::uint32_t pcmSize = header->pcmSize & ~1u;
    // No code makes more than 256 samples of two bytes, and a code takes at least one byte.
    if (pcmSize > kMaxPcmSize || pcmSize / 512 > entry.size())
        return std::unexpected("PCM size " + std::to_string(header->pcmSize) + " is more than " +
                               std::to_string(entry.size()) + " bytes of codes can give");
    const int channels = header->format.channels;
    std::span<const std::uint8_t> left = entry.subspan(kWadyHeaderSize), right;
    // A stereo entry keeps a 32-bit value at 48: the left block runs from 52 to 56 plus that
    // value, and the right block runs from there to the end. A mono block starts right after the
    // header.
    if (channels == 2) {
        if (entry.size() < 52) return std::unexpected("no room for the left block's size");
        // Computed in 64 bits, so a value near 2^32 cannot wrap below the entry's size.
        const std::uint64_t rightAt = 56 + static_cast<std::uint64_t>(loadU32(entry.data() + 48));
        if (rightAt > entry.size())
            return std::unexpected("right block at " + std::to_string(rightAt) + " lies past the entry's " +
                                   std::to_string(entry.size()) + " bytes");
        left = entry.subspan(52, static_cast<std::size_t>(rightAt) - 52);
        right = entry.subspan(static_cast<std::size_t>(rightAt));
    }

    // What the codes give is counted before anything is allocated: the PCM
    // size in the header is only a claim. Up to a second of silence after the
    // codes is kept as the header asks; a claim beyond that ends with the codes.
    const auto inLeft = samplesOfBlock(left);
    if (!inLeft) return std::unexpected((channels == 2 ? "left channel: " : "") + inLeft.error());
    std::size_t given = *inLeft;
    if (channels == 2) {
        const auto inRight = samplesOfBlock(right);
        if (!inRight) return std::unexpected("right channel: " + inRight.error());
        // Left samples go to even slots and right ones to odd slots. L left samples reach slot 2L
        // - 2 and R right ones slot 2R - 1; with L = R = 3 that is max(5, 6) = 6. L is at least 1,
        // so 2L - 1 cannot wrap.
        given = std::max(2 * *inLeft - 1, 2 * *inRight);
    }
    const std::size_t claimed = pcmSize / 2;
    // One second of samples over all channels.
    const std::size_t silence =
        static_cast<std::size_t>(header->format.sampleRate) * static_cast<std::size_t>(channels);
    // Room for every sample of the codes up to the claim: codes past the claim are refused below.
    const std::size_t room = std::min(claimed, given + silence);

    DecodedSound sound;
    sound.format = header->format;
    if (room < claimed)
        sound.shortened = "its header claims " + std::to_string(pcmSize) +
                          " bytes of samples, its codes give " + std::to_string(2 * given);
    // Zero-filled, so the slots the codes do not reach play as silence.
    sound.pcm.assign(2 * room, 0);
    if (channels == 1) {
        auto done = decodeBlockInto(left, sound.pcm, 0, 1);
        if (!done) return std::unexpected(done.error());
    } else {
        auto l = decodeBlockInto(left, sound.pcm, 0, 2);
        if (!l) return std::unexpected("left channel: " + l.error());
        if (sound.pcm.size() < 4) return std::unexpected("PCM size too small for two channels");
        auto r = decodeBlockInto(right, sound.pcm, 1, 2);
        if (!r) return std::unexpected("right channel: " + r.error());
    }
    // Trims stereo to whole frames: room 7 keeps 6 samples, 12 bytes.
    sound.pcm.resize(2 * (room - room % static_cast<std::size_t>(channels)));
    return sound;
}

// Samples are interleaved and each channel keeps its own predictor in `predictors`, which the
// caller holds between calls so a stream can be decoded piece by piece. At most the smallest of
// frames * channels, the code count and the output size is decoded. With `silent`, zeros are
// written but the predictors still advance.
void DecodeWadyStream(std::span<const std::uint8_t> codes, std::span<std::int16_t> output, std::uint8_t m,
                      std::array<std::int16_t, 2>& predictors, int channels, std::size_t frames,
                      bool silent) {
    const std::size_t c = channels == 2 ? 2 : 1;
    const std::size_t count = std::min({frames * c, codes.size(), output.size()});
    for (std::size_t i = 0; i < count; ++i) {
        std::int16_t& p = predictors[i % c];
        const std::uint8_t b = codes[i];
        // A byte of 0x80 or above is an absolute sample: 0xFF gives signedBits(0x7F, 7) = -1, so
        // -512. A lower byte adds m * kS[b], wrapping at 16 bits.
        if (b >= 0x80)
            p = static_cast<std::int16_t>(signedBits(b & 0x7F, 7) * 512);
        else
            p = wrap16(p + m * kS[b]);
        output[i] = silent ? std::int16_t{0} : p;
    }
}

// Needs only the header bytes and the entry's size, so a stream is judged before its codes are
// read.
std::expected<WadyHeader, std::string> checkWadyStream(std::span<const std::uint8_t> header,
                                                       std::uint64_t entrySize) {
    auto h = parseWadyHeader(header);
    if (!h) return h;
    const std::uint64_t c = static_cast<std::uint64_t>(h->channels);
    if (h->channels != h->format.channels)
        return std::unexpected("stream channels " + std::to_string(h->channels) +
                               " differ from the format's " + std::to_string(h->format.channels));
    if (h->quarterFrames == 0) return std::unexpected("quarter of 0 frames");
    // Four quarters of frames across all channels must fit the code ring. The 64-bit product
    // cannot overflow.
    if (4 * static_cast<std::uint64_t>(h->quarterFrames) * c > kStreamCodeBuffer)
        return std::unexpected("quarter of " + std::to_string(h->quarterFrames) +
                               " frames is larger than the ring");
    // Stream codes are one byte per sample, so the code size must be a whole number of frames.
    if (h->codeSize < c || h->codeSize % c != 0)
        return std::unexpected("code size " + std::to_string(h->codeSize) +
                               " is not a whole number of frames");
    // The min keeps an entry shorter than the header from wrapping the subtraction: the room for
    // codes is then 0.
    if (h->codeSize > entrySize - std::min<std::uint64_t>(entrySize, kWadyHeaderSize))
        return std::unexpected("code size " + std::to_string(h->codeSize) + " runs past the entry's " +
                               std::to_string(entrySize) + " bytes");
    // The loop start is a code index: it must lie inside the codes and start a frame.
    if (h->loopStart >= h->codeSize || h->loopStart % c != 0)
        return std::unexpected("loop start " + std::to_string(h->loopStart) + " is not a frame of the codes");
    return h;
}

// --- Encoders ---------------------------------------------------------------

namespace {

// Writes only the format. The byte rate at 40 and the block size at 44 are filled though
// parseWadyHeader does not read them; callers set the remaining fields.
std::vector<std::uint8_t> headerBytes(const PcmFormat& format) {
    std::vector<std::uint8_t> h(kWadyHeaderSize, 0);
    std::memcpy(h.data(), "WADY", 4);
    putU16(h.data() + 32, 1);
    putU16(h.data() + 34, static_cast<std::uint16_t>(format.channels));
    putU32(h.data() + 36, static_cast<std::uint32_t>(format.sampleRate));
    putU32(h.data() + 40, static_cast<std::uint32_t>(format.sampleRate * format.channels * 2));
    putU16(h.data() + 44, static_cast<std::uint16_t>(format.channels * 2));
    putU16(h.data() + 46, 16);
    return h;
}

// One channel block of one-byte codes, each chosen to come closest.
std::vector<std::uint8_t> oneShotBlock(std::span<const std::int16_t> s) {
    // Writes n into both 32-bit fields, the first of which the decoder does not read. The first
    // sample is stored as is and each later sample gets one code; an empty channel still gives a
    // block that decodes to a single 0.
    std::vector<std::uint8_t> block(10, 0);
    const std::uint32_t n = s.empty() ? 0 : static_cast<std::uint32_t>(s.size() - 1);
    putU32(block.data(), n);
    putU32(block.data() + 4, n);
    std::int16_t p = s.empty() ? std::int16_t{0} : s[0];
    putU16(block.data() + 8, static_cast<std::uint16_t>(p));
    for (std::uint32_t i = 0; i < n; ++i) {
        // Mirrors the decoder's reset, so encoder and decoder predictors stay equal.
        if (static_cast<std::int64_t>(i) == static_cast<std::int64_t>(n) - 300) p = 0;
        const int t = s[i + 1];
        int bestCode = -1;
        int best = std::numeric_limits<int>::max();
        int bestValue = p;
        // kD[0] is 0, so at least one delta stays in range and some code is always chosen. Results
        // outside 16 bits are skipped because the decoder would wrap them. Ties keep the lower
        // code.
        for (int v = 0; v < 64; ++v) {
            const int q = p + kD[static_cast<std::size_t>(v)];
            if (q < -32768 || q > 32767) continue;
            if (std::abs(t - q) < best) {
                best = std::abs(t - q);
                bestCode = v;
                bestValue = q;
            }
        }
        // The nearest multiple of 1024, halves rounded away from zero and clamped to 6 bits. It is
        // used only when strictly closer: for t 1500, a is 1, giving 1024.
        const int a = std::clamp((t + (t >= 0 ? 512 : -512)) / 1024, -32, 31);
        if (std::abs(t - a * 1024) < best) {
            bestCode = 0x40 | (a & 0x3F);
            bestValue = a * 1024;
        }
        // Only one-byte codes are written; ramps are never produced.
        block.push_back(static_cast<std::uint8_t>((bestCode << 1) | 1));
        p = static_cast<std::int16_t>(bestValue);
    }
    return block;
}

// Pairs each stream step, already multiplied by m, with its byte and sorts them, so the nearest
// delta is found by binary search.
struct StreamCoder {
    std::uint8_t m;
    std::array<std::pair<int, std::uint8_t>, 128> sorted{};
    explicit StreamCoder(std::uint8_t mult) : m(mult) {
        for (int b = 0; b < 128; ++b)
            sorted[static_cast<std::size_t>(b)] = {kS[static_cast<std::size_t>(b)] * m,
                                                   static_cast<std::uint8_t>(b)};
        std::sort(sorted.begin(), sorted.end());
    }
    // The byte that brings predictor p closest to t; p moves there.
    std::uint8_t code(std::int16_t& p, int t) const {
        const int d = t - p;
        // The first step not below d; it and the one before it are the two steps around d.
        auto it = std::lower_bound(sorted.begin(), sorted.end(), std::pair<int, std::uint8_t>{d, 0});
        int best = std::numeric_limits<int>::max();
        // Byte 64 adds nothing, so if both neighbours leave the 16-bit range the predictor stays
        // where it is, unless the absolute code is closer.
        std::uint8_t bestByte = 64;
        int bestValue = p;
        for (auto c = it == sorted.begin() ? it : it - 1; c != sorted.end() && c <= it; ++c) {
            const int q = p + c->first;
            if (q < -32768 || q > 32767) continue;
            if (std::abs(t - q) < best) {
                best = std::abs(t - q);
                bestByte = c->second;
                bestValue = q;
            }
        }
        // The nearest multiple of 512 within 7 bits, used when strictly closer than any delta.
        const int a = std::clamp((t + (t >= 0 ? 256 : -256)) / 512, -64, 63);
        if (std::abs(t - a * 512) < best) {
            bestByte = static_cast<std::uint8_t>(0x80 | (a & 0x7F));
            bestValue = a * 512;
        }
        p = static_cast<std::int16_t>(bestValue);
        return bestByte;
    }
};

} // namespace

// The frame count goes at 16 and the PCM byte count at 20. An odd trailing sample of stereo input
// is dropped.
std::vector<std::uint8_t> encodeWadyOneShot(const PcmFormat& format, std::span<const std::int16_t> samples) {
    const std::size_t c = format.channels == 2 ? 2 : 1;
    const std::size_t frames = samples.size() / c;
    std::vector<std::uint8_t> out = headerBytes(format);
    putU32(out.data() + 16, static_cast<std::uint32_t>(frames));
    // Bytes of PCM: frames times channels times two.
    putU32(out.data() + 20, static_cast<std::uint32_t>(frames * c * 2));
    if (c == 1) {
        const auto block = oneShotBlock(samples.first(frames));
        out.insert(out.end(), block.begin(), block.end());
        return out;
    }
    std::vector<std::int16_t> left(frames), right(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        left[i] = samples[2 * i];
        right[i] = samples[2 * i + 1];
    }
    const auto l = oneShotBlock(left);
    const auto r = oneShotBlock(right);
    // The right block starts at 56 + this value; the left one at 52.
    out.resize(52);
    // Holds the left block's size minus 4, so the right block begins at 52 plus that size, just
    // after the left block.
    putU32(out.data() + 48, static_cast<std::uint32_t>(l.size() - 4));
    out.insert(out.end(), l.begin(), l.end());
    out.insert(out.end(), r.begin(), r.end());
    return out;
}

// Each of eight multipliers is tried in a full pass, summing squared errors. The first with the
// lowest error wins, and a final pass writes the codes.
std::vector<std::uint8_t> encodeWadyStream(const PcmFormat& format, std::span<const std::int16_t> samples,
                                           std::uint32_t quarterFrames, std::uint32_t loopFrame) {
    const std::size_t c = format.channels == 2 ? 2 : 1;
    // Rounded down to whole frames.
    const std::size_t count = samples.size() / c * c;
    // The multiplier that comes closest over the whole piece.
    std::uint8_t bestM = 1;
    double bestError = -1;
    for (std::uint8_t m : {1, 2, 3, 4, 6, 8, 12, 16}) {
        const StreamCoder coder(m);
        std::array<std::int16_t, 2> p{};
        double error = 0;
        for (std::size_t i = 0; i < count; ++i) {
            coder.code(p[i % c], samples[i]);
            const double e = samples[i] - p[i % c];
            error += e * e;
        }
        if (bestError < 0 || error < bestError) {
            bestError = error;
            bestM = m;
        }
    }
    const StreamCoder coder(bestM);
    std::vector<std::uint8_t> out = headerBytes(format);
    out[5] = bestM;
    putU16(out.data() + 6, static_cast<std::uint16_t>(c));
    putU32(out.data() + 8, quarterFrames);
    // One code byte per sample, so the code size equals the sample count.
    putU32(out.data() + 12, static_cast<std::uint32_t>(count));
    putU32(out.data() + 16, static_cast<std::uint32_t>(count / c));
    putU32(out.data() + 20, static_cast<std::uint32_t>(count * 2));
    // The loop start is clamped to the start of the last frame; with no samples it is 0.
    const std::size_t loopAt =
        std::min<std::size_t>(static_cast<std::size_t>(loopFrame) * c, count ? count - c : 0);
    putU32(out.data() + 24, static_cast<std::uint32_t>(loopAt));
    std::array<std::int16_t, 2> p{};
    for (std::size_t i = 0; i < count; ++i) {
        // Saves the predictors as they stand just before the sample at loopAt is coded, the state
        // a decoder holds on reaching that code. For mono, the second predictor stays 0.
        if (i == loopAt) {
            putU16(out.data() + 28, static_cast<std::uint16_t>(p[0]));
            putU16(out.data() + 30, static_cast<std::uint16_t>(p[1]));
        }
        out.push_back(coder.code(p[i % c], samples[i]));
    }
    return out;
}

} // namespace veskar
