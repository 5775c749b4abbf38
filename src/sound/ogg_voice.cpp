#include "sound/ogg_voice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vorbis/vorbisfile.h>

#include "sound/pcm_sample.h"

namespace veskar {

namespace {

// The entry as the decoder reads it: a position over bytes held elsewhere.
struct MemoryStream {
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
};

std::size_t memoryRead(void* out, std::size_t size, std::size_t count, void* source) {
    auto* s = static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    const std::size_t want = std::min(count, (s->bytes.size() - s->pos) / size) * size;
    if (want == 0) return 0;
    std::memcpy(out, s->bytes.data() + s->pos, want);
    s->pos += want;
    return want / size;
}

int memorySeek(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<MemoryStream*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<ogg_int64_t>(s->pos);
    else if (whence == SEEK_END)
        base = static_cast<ogg_int64_t>(s->bytes.size());
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(s->bytes.size())) return -1;
    s->pos = static_cast<std::size_t>(to);
    return 0;
}

int memoryClose(void*) { return 0; } // the stream lives on the caller's stack

long memoryTell(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->pos); }

// A voice longer than this (in samples per channel) is taken for a damaged header.
constexpr ogg_int64_t kMaxVoiceFrames = 48000LL * 60 * 10;
// Room first made for the samples, per byte of the entry: speech in Vorbis
// is rarely more than a twentieth of its samples' size.
constexpr std::size_t kLikelyExpansion = 24;

} // namespace

std::expected<DecodedSound, std::string> decodeOggVoice(std::span<const std::uint8_t> entry) {
    MemoryStream stream{entry, 0};
    OggVorbis_File file;
    const ov_callbacks callbacks{memoryRead, memorySeek, memoryClose, memoryTell};
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0)
        return std::unexpected(std::string("not an Ogg Vorbis stream"));
    const vorbis_info* info = ov_info(&file, -1);
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    std::string problem;
    if (!info || (info->channels != 1 && info->channels != 2))
        problem = "Vorbis stream of " + std::to_string(info ? info->channels : 0) + " channels";
    else if (info->rate < 1000 || info->rate > 192000)
        problem = "Vorbis sample rate " + std::to_string(info->rate);
    else if (total < 0 || total > kMaxVoiceFrames)
        problem = "Vorbis length of " + std::to_string(total) + " samples";
    if (!problem.empty()) {
        ov_clear(&file);
        return std::unexpected(problem);
    }
    DecodedSound sound;
    sound.format = PcmFormat{info->channels, static_cast<int>(info->rate), 16};
    // The length above is only a claim (the position its last page names):
    // the samples grow with what decodes, so a short entry claiming minutes
    // takes no more than it holds, and plays what it holds.
    const std::size_t claimed =
        static_cast<std::size_t>(total) * static_cast<std::size_t>(info->channels) * 2;
    sound.pcm.reserve(std::min(claimed, entry.size() * kLikelyExpansion));
    // The decoder's own samples, made 16-bit here rather than by ov_read,
    // whose rounding of halves differs between processors.
    const auto channels = static_cast<std::size_t>(info->channels);
    constexpr std::size_t kChunkFrames = 4096;
    int section = 0;
    while (sound.pcm.size() < claimed) {
        const std::size_t room = std::min((claimed - sound.pcm.size()) / (2 * channels), kChunkFrames);
        float** decoded = nullptr;
        const long got = ov_read_float(&file, &decoded, static_cast<int>(room), &section);
        if (got <= 0) break;
        // A chained stream whose channel count changes is cut where it does.
        const vorbis_info* part = ov_info(&file, -1);
        if (!part || static_cast<std::size_t>(part->channels) != channels) break;
        const std::size_t frames = std::min(static_cast<std::size_t>(got), room);
        for (std::size_t f = 0; f < frames; ++f)
            for (std::size_t c = 0; c < channels; ++c) {
                // Little-endian, as the sound buffers hold them.
                const auto v = static_cast<std::uint16_t>(pcmSampleOf(decoded[c][f]));
                sound.pcm.push_back(static_cast<std::uint8_t>(v & 0xff));
                sound.pcm.push_back(static_cast<std::uint8_t>(v >> 8));
            }
    }
    ov_clear(&file);
    if (sound.pcm.size() < claimed)
        sound.shortened = "its stream claims " + std::to_string(total) + " samples, " +
                          std::to_string(sound.pcm.size() / static_cast<std::size_t>(2 * info->channels)) +
                          " decode";
    return sound;
}

std::size_t playedVoiceLength(std::span<const std::uint8_t> pcm) {
    if (pcm.size() <= 30000) return pcm.size();
    std::size_t pos = pcm.size() - 4;
    const auto silent = [&](std::size_t at) {
        return pcm[at] == 0 && pcm[at + 1] == 0 && pcm[at + 2] == 0 && pcm[at + 3] == 0;
    };
    while (pos > pcm.size() / 2 && silent(pos))
        pos -= 4;
    return pos;
}

} // namespace veskar
