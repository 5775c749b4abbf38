/*
 * Reads and writes the fixed-layout global data file. mergeGlobalData ORs its blocks into the
 * Variables banks. buildGlobalData lays the banks back out with the sprite counter and seals the
 * first kChecksum bytes with globalDataChecksum. globalDataValid checks both the exact size and
 * that seal. Four-byte numbers are little-endian, through readU32 and writeU32.
 */
#include "save/global_data.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "script/variables.h"

namespace veskar {

namespace {

// Built at compile time: entry n is n put through eight shift-and-conditional-XOR steps, and the
// static_assert below pins one entry so that a change to the loop fails the build.
constexpr std::array<std::uint32_t, 256> makeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr auto kTable = makeTable();
static_assert(kTable[1] == 0x77073096u);

std::uint32_t readU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    // Little-endian: bytes 01 02 03 04 at `at` give 0x04030201. The caller keeps at+3 inside the
    // span.
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void writeU32(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

template <std::size_t N>
void orInto(std::array<std::uint8_t, N>& bank, std::span<const std::uint8_t> block) {
    // Only min(N, block size) bytes are ORed, so a block shorter than the bank leaves the bank's
    // tail as it was. Because this is OR, merging never clears a bit that is already set.
    const std::size_t n = std::min(N, block.size());
    for (std::size_t i = 0; i < n; ++i)
        bank[i] |= block[i];
}

template <std::size_t N>
void copyOut(const std::array<std::uint8_t, N>& bank, std::span<std::uint8_t> block) {
    std::memcpy(block.data(), bank.data(), std::min(N, block.size()));
}

} // namespace

std::uint32_t globalDataChecksum(std::span<const std::uint8_t> bytes) {
    // There is no final inversion, so an empty span gives back 1234.
    std::uint32_t c = 1234;
    for (std::uint8_t b : bytes)
        c = (c >> 8) ^ kTable[(c ^ b) & 0xFF];
    return c;
}

bool globalDataValid(std::span<const std::uint8_t> bytes) {
    return bytes.size() == global::kFileSize &&
           readU32(bytes, global::kChecksum) == globalDataChecksum(bytes.first(global::kChecksum));
}

void mergeGlobalData(std::span<const std::uint8_t> file, Variables& vars) {
    // A span shorter than the checksum offset is ignored whole rather than merged in part, which
    // keeps every subspan below inside it.
    if (file.size() < global::kChecksum) return;
    orInto(vars.E.bytes(), file.subspan(global::kBankE, global::kBankESize));
    // The gallery bank's bytes end before the counter.
    orInto(vars.gallery.bytes(), file.subspan(global::kGallery, global::kSpriteCounter - global::kGallery));
    orInto(vars.recollection.bytes(), file.subspan(global::kRecollection, global::kRecollectionSize));
    orInto(vars.readMarks.bytes(), file.subspan(global::kReadMarks, global::kReadMarksSize));
}

std::vector<std::uint8_t> buildGlobalData(const Variables& vars, std::int32_t spriteCounter) {
    std::vector<std::uint8_t> file(global::kFileSize);
    const std::span<std::uint8_t> out(file);
    copyOut(vars.E.bytes(), out.subspan(global::kBankE, global::kBankESize));
    copyOut(vars.gallery.bytes(), out.subspan(global::kGallery, global::kSpriteCounter - global::kGallery));
    writeU32(out, global::kSpriteCounter, static_cast<std::uint32_t>(spriteCounter));
    copyOut(vars.recollection.bytes(), out.subspan(global::kRecollection, global::kRecollectionSize));
    copyOut(vars.readMarks.bytes(), out.subspan(global::kReadMarks, global::kReadMarksSize));
    // The checksum goes in last because it covers every byte before it, the sprite counter
    // included. Bytes that no block covers stay zero from the vector's construction.
    writeU32(out, global::kChecksum, globalDataChecksum(out.first(global::kChecksum)));
    return file;
}

std::int32_t spriteCounterOf(std::span<const std::uint8_t> file) {
    // A file too short to hold all four counter bytes gives 0.
    if (file.size() < global::kSpriteCounter + 4) return 0;
    return static_cast<std::int32_t>(readU32(file, global::kSpriteCounter));
}

} // namespace veskar
