/*
 * Takes the signed 16-bit samples that recorded() returns and writes them, as 16-bit stereo WAV at
 * the mix rate, to the file in one atomic step. It returns the write's error message, or nothing
 * on success.
 */
#include "backends/headless/virtual_audio_device.h"

#include <cstdint>
#include <vector>

#include "core/files.h"
#include "sound/wav_file.h"

namespace veskar {

std::optional<std::string> VirtualAudioDevice::writeRecording(const std::filesystem::path& path) {
    const std::vector<std::int16_t>& mix = recorded();
    std::vector<std::uint8_t> pcm(mix.size() * 2);
    for (std::size_t i = 0; i < mix.size(); ++i) {
        // Each sample goes out low byte first: -2 is 0xFFFE as unsigned, stored as FE then FF.
        const auto v = static_cast<std::uint16_t>(mix[i]);
        pcm[i * 2] = static_cast<std::uint8_t>(v & 0xFF);
        pcm[i * 2 + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    const auto wav = encodeWav(PcmFormat{2, kMixRate, 16}, pcm);
    auto written = writeFileAtomically(path, wav);
    if (!written) return written.error();
    return std::nullopt;
}

} // namespace veskar
