#pragma once
// The animation entry of the animation archives: a header, five arrays of
// per-frame data (kind, patch position, data offset and size), JPEG frame
// data and an optional sound track, all offsets from the entry's start.
//
//   0  N frames   4  P period (ms)   8  W   12  H   16  sound size   20  sound offset
//   24 kind[N] (i16), fx[N] (i16), fy[N] (i16), offset[N] (i32), size[N] (i32)

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace veskar {

enum class AnimationFrameKind : std::int16_t { Full = 0, Patch = 1, CatchUp = 2 };

constexpr std::size_t kAnimationHeaderSize = 24;
constexpr std::size_t kAnimationBytesPerFrame = 14;
// A sound track at least this long is streamed from the file, a shorter one played at once.
constexpr std::uint32_t kAnimationStreamedSound = 4'000'000;
// Limits that keep a damaged entry from asking for absurd amounts of memory.
constexpr std::int32_t kMaxAnimationFrames = 1'000'000;
constexpr std::int32_t kMaxAnimationPeriod = 60'000;
constexpr std::int32_t kMaxDoubledFrameSide = 2048;

struct AnimationEntry {
    std::int32_t frameCount = 0;
    std::int32_t period = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t soundSize = 0;
    std::uint32_t soundOffset = 0;
    std::vector<std::int16_t> kind;
    std::vector<std::int16_t> fx;
    std::vector<std::int16_t> fy;
    std::vector<std::uint32_t> offset;
    std::vector<std::uint32_t> size;
};

// Bytes the header and arrays of an entry take: 24, then 14 per frame.
// Reads the header from `head` (at least 24 bytes) and says how many bytes
// the whole table needs, or why the header is refused.
std::expected<std::size_t, std::string> animationTableSize(std::span<const std::uint8_t> head,
                                                           std::uint64_t entrySize);

// Reads header and arrays from `table` (the entry's first bytes) and checks
// every count, offset and size against `entrySize`, the entry's length in
// its archive: N and P at least 1, arrays inside the entry, every frame's
// data and the sound track inside the entry. The message says which frame
// or field is wrong.
std::expected<AnimationEntry, std::string> parseAnimationEntry(std::span<const std::uint8_t> table,
                                                               std::uint64_t entrySize);

// The doubled form also needs W and H of 2 ... 2048.
std::expected<void, std::string> checkDoubledSize(const AnimationEntry& entry);

// Writes an entry: the table followed by the frames' data, then the sound.
struct AnimationFrameData {
    AnimationFrameKind kind = AnimationFrameKind::Full;
    std::int16_t x = 0, y = 0;
    std::vector<std::uint8_t> jpeg;
};
std::vector<std::uint8_t> writeAnimationEntry(std::int32_t period, std::int32_t width, std::int32_t height,
                                              const std::vector<AnimationFrameData>& frames,
                                              std::span<const std::uint8_t> sound);

} // namespace veskar
