/*
 * Reads, checks and writes the animation entry's table. animationTableSize looks only at the frame
 * count in the header and says how many bytes the header and its five arrays take, so a caller can
 * read that many bytes before calling parseAnimationEntry. parseAnimationEntry calls it again,
 * decodes the six header fields and the five per-frame arrays, and checks that every frame's data
 * and the sound track lie within entrySize. checkDoubledSize adds a side limit for the doubled
 * form. writeAnimationEntry builds the same layout, with the frame data right after the table and
 * the sound after the last frame.
 */
#include "graphics/animation_entry.h"

#include "core/byte_reader.h"

namespace veskar {

namespace {
// The unsigned loads are reinterpreted as signed, so a count, offset or size with its top bit set
// reads as negative and is refused by the checks below.
std::int32_t i32(const std::uint8_t* p) { return static_cast<std::int32_t>(loadU32(p)); }
std::int16_t i16(const std::uint8_t* p) { return static_cast<std::int16_t>(loadU16(p)); }
} // namespace

std::expected<std::size_t, std::string> animationTableSize(std::span<const std::uint8_t> head,
                                                           std::uint64_t entrySize) {
    if (head.size() < kAnimationHeaderSize || entrySize < kAnimationHeaderSize)
        return std::unexpected("the entry is shorter than its 24-byte header");
    const std::int32_t n = i32(head.data());
    if (n < 1 || n > kMaxAnimationFrames)
        return std::unexpected("the frame count " + std::to_string(n) + " is outside 1 ... " +
                               std::to_string(kMaxAnimationFrames));
    // Worked in 64 bits so even the largest allowed count cannot wrap: 3 frames give 24 + 14 × 3 =
    // 66 bytes, and 1,000,000 frames give 14,000,024.
    const std::uint64_t table =
        kAnimationHeaderSize + kAnimationBytesPerFrame * static_cast<std::uint64_t>(n);
    if (table > entrySize)
        return std::unexpected("the arrays of " + std::to_string(n) + " frames need " +
                               std::to_string(table) + " bytes, the entry has " + std::to_string(entrySize));
    return static_cast<std::size_t>(table);
}

std::expected<AnimationEntry, std::string> parseAnimationEntry(std::span<const std::uint8_t> table,
                                                               std::uint64_t entrySize) {
    const auto tableSize = animationTableSize(table, entrySize);
    if (!tableSize) return std::unexpected(tableSize.error());
    // The span must hold the whole table, not only the header, because the arrays below are read
    // straight from it.
    if (table.size() < *tableSize) return std::unexpected("the arrays are cut short");
    const std::uint8_t* p = table.data();
    AnimationEntry e;
    e.frameCount = i32(p);
    e.period = i32(p + 4);
    e.width = i32(p + 8);
    e.height = i32(p + 12);
    e.soundSize = loadU32(p + 16);
    e.soundOffset = loadU32(p + 20);
    if (e.period < 1 || e.period > kMaxAnimationPeriod)
        return std::unexpected("the period " + std::to_string(e.period) + " ms is outside 1 ... " +
                               std::to_string(kMaxAnimationPeriod));
    // The sound track is checked only when it has bytes. The sum is taken in 64 bits, so an offset
    // near 2^32 plus a size cannot wrap to a small value and pass.
    if (e.soundSize != 0 && std::uint64_t{e.soundOffset} + e.soundSize > entrySize)
        return std::unexpected("the sound track (" + std::to_string(e.soundSize) + " bytes at " +
                               std::to_string(e.soundOffset) + ") ends outside the entry of " +
                               std::to_string(entrySize) + " bytes");

    const auto n = static_cast<std::size_t>(e.frameCount);
    e.kind.resize(n);
    e.fx.resize(n);
    e.fy.resize(n);
    e.offset.resize(n);
    e.size.resize(n);
    // The arrays follow one another. With n = 3: kinds at 24, fx at 30, fy at 36, offsets at 42,
    // sizes at 54, and the table ends at 66, which is 24 + 14n.
    const std::uint8_t* kinds = p + kAnimationHeaderSize;
    const std::uint8_t* fxs = kinds + 2 * n;
    const std::uint8_t* fys = fxs + 2 * n;
    const std::uint8_t* offsets = fys + 2 * n;
    const std::uint8_t* sizes = offsets + 4 * n;
    for (std::size_t i = 0; i < n; ++i) {
        e.kind[i] = i16(kinds + 2 * i);
        e.fx[i] = i16(fxs + 2 * i);
        e.fy[i] = i16(fys + 2 * i);
        const std::int32_t offset = i32(offsets + 4 * i);
        const std::int32_t size = i32(sizes + 4 * i);
        // A size of zero passes. Offset plus size may equal entrySize exactly, so data may end at
        // the entry's last byte.
        if (offset < 0 || size < 0 ||
            static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(size) > entrySize)
            return std::unexpected("frame " + std::to_string(i) + ": its data (" + std::to_string(size) +
                                   " bytes at " + std::to_string(offset) + ") lies outside the entry of " +
                                   std::to_string(entrySize) + " bytes");
        e.offset[i] = static_cast<std::uint32_t>(offset);
        e.size[i] = static_cast<std::uint32_t>(size);
    }
    return e;
}

std::expected<void, std::string> checkDoubledSize(const AnimationEntry& entry) {
    // Both sides must lie in 2 ... kMaxDoubledFrameSide; a 1-pixel side is refused as well as an
    // oversized one.
    const auto fits = [](std::int32_t v) { return v >= 2 && v <= kMaxDoubledFrameSide; };
    if (!fits(entry.width) || !fits(entry.height))
        return std::unexpected("the frame size " + std::to_string(entry.width) + " x " +
                               std::to_string(entry.height) + " is outside 2 ... " +
                               std::to_string(kMaxDoubledFrameSide) + " for a doubled animation");
    return {};
}

std::vector<std::uint8_t> writeAnimationEntry(std::int32_t period, std::int32_t width, std::int32_t height,
                                              const std::vector<AnimationFrameData>& frames,
                                              std::span<const std::uint8_t> sound) {
    const auto n = static_cast<std::uint32_t>(frames.size());
    const std::uint32_t table =
        static_cast<std::uint32_t>(kAnimationHeaderSize + kAnimationBytesPerFrame * n);
    ByteWriter w;
    // Offsets are worked out first because the table lists them before the data. Two frames of 100
    // and 50 bytes give a 52-byte table, offsets 52 and 152, and `at` ends at 202, where the sound
    // starts.
    std::uint32_t at = table;
    std::vector<std::uint32_t> offsets;
    for (const auto& f : frames) {
        offsets.push_back(at);
        at += static_cast<std::uint32_t>(f.jpeg.size());
    }
    w.u32(n);
    w.u32(static_cast<std::uint32_t>(period));
    w.u32(static_cast<std::uint32_t>(width));
    w.u32(static_cast<std::uint32_t>(height));
    w.u32(static_cast<std::uint32_t>(sound.size()));
    // With no sound the offset is written as 0, which the parser accepts because it checks the
    // offset only when the size is non-zero.
    w.u32(sound.empty() ? 0 : at);
    // The arrays must be written in the order parseAnimationEntry reads them: kind, x, y, offset,
    // size.
    for (const auto& f : frames)
        w.u16(static_cast<std::uint16_t>(f.kind));
    for (const auto& f : frames)
        w.u16(static_cast<std::uint16_t>(f.x));
    for (const auto& f : frames)
        w.u16(static_cast<std::uint16_t>(f.y));
    for (const auto o : offsets)
        w.u32(o);
    for (const auto& f : frames)
        w.u32(static_cast<std::uint32_t>(f.jpeg.size()));
    for (const auto& f : frames)
        w.bytes(f.jpeg);
    w.bytes(sound);
    return std::move(w.data());
}

} // namespace veskar
