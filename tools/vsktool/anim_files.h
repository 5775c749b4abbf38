#pragma once
// Animation entries from folders of numbered frames, for `vsktool anim` and
// `vsktool build`.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vsktool {

struct BuiltAnimation {
    std::vector<std::uint8_t> bytes;
    std::string description; // frames, patches, period and sound, for the progress line
};

// Every PNG or BMP of `folder` in name order is a frame (all of one size). A
// frame that differs from the one before only inside a rectangle smaller
// than half the frame is stored as a patch of that rectangle; an unchanged
// frame as a catch-up frame. `sound` (a 16-bit PCM WAV) becomes the sound
// track. A folder's own period.txt and sound.wav are used when the caller
// gives none.
std::expected<BuiltAnimation, std::string> buildAnimation(const std::filesystem::path& folder,
                                                          std::optional<int> periodMs,
                                                          std::optional<std::filesystem::path> sound);

// One line per frame: kind, position, size of its data.
std::expected<std::string, std::string> describeAnimation(const std::vector<std::uint8_t>& entry);

} // namespace vsktool
