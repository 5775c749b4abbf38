#include <cstdlib>

#include "core/byte_reader.h"
#include "fuzz_targets.h"
#include "sound/ogg_voice.h"
#include "sound/wady.h"
#include "sound/wav_file.h"

namespace veskar::fuzz {

namespace {
// A refusal says why.
void said(const std::string& error) {
    if (error.empty()) std::abort();
}
} // namespace

void soundEntry(Bytes data) {
    // An effect: whole frames, never more than its header claims.
    if (const auto effect = decodeWadyOneShotEntry(data)) {
        const std::size_t frame = 2 * static_cast<std::size_t>(effect->format.channels);
        const std::size_t claimed = loadU32(data.data() + 20) & ~1u;
        if (effect->pcm.size() % frame != 0 || effect->pcm.size() > claimed) std::abort();
    } else {
        said(effect.error());
    }

    // Music: a stream whose codes, loop and ring fit what the header says.
    if (const auto stream = checkWadyStream(data, data.size())) {
        if (stream->codeSize > data.size() - kWadyHeaderSize || stream->loopStart >= stream->codeSize ||
            4ull * stream->quarterFrames * static_cast<std::uint64_t>(stream->channels) > kStreamCodeBuffer)
            std::abort();
    } else {
        said(stream.error());
    }

    // A voice: whole frames of a channel count and rate that can be played.
    if (const auto voice = decodeOggVoice(data)) {
        const std::size_t frame = 2 * static_cast<std::size_t>(voice->format.channels);
        if (voice->format.channels < 1 || voice->format.channels > 2 || voice->pcm.size() % frame != 0)
            std::abort();
    } else {
        said(voice.error());
    }

    // A WAV file for the authoring tool: no more samples than bytes in the file.
    if (const auto wav = parseWav(data)) {
        if (wav->pcm.size() > data.size() ||
            wav->pcm.size() % static_cast<std::size_t>(wav->format.frameBytes()))
            std::abort();
    } else {
        said(wav.error());
    }
}

} // namespace veskar::fuzz
