#pragma once
// The headless sound device: the engine's mixer on the virtual clock, so a
// sound lasts exactly its length in virtual time. When asked to, it keeps
// what it would have played and writes it as one 44.1 kHz stereo WAV file.

#include <filesystem>
#include <optional>
#include <string>

#include "sound/software_mixer.h"

namespace veskar {

class VirtualAudioDevice : public SoftwareMixer {
public:
    using SoftwareMixer::SoftwareMixer;

    // Mixes up to now and writes the track as a WAV file.
    std::optional<std::string> writeRecording(const std::filesystem::path& path);
};

} // namespace veskar
