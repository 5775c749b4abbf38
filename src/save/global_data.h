#pragma once
// The global data file "save0.dat": what outlives every saved game (bank E,
// the gallery and recollection bits, the read marks), merged with OR into
// memory and written back with a checksum. And "kaiso.dat", the recollection
// slots.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace veskar {

class Variables;

namespace global {
constexpr std::size_t kBankE = 0, kBankESize = 128;
constexpr std::size_t kGallery = 128, kGallerySize = 256;
constexpr std::size_t kSpriteCounter = 380; // the last 4 bytes of the gallery block
constexpr std::size_t kRecollection = 384, kRecollectionSize = 256;
constexpr std::size_t kReadMarks = 640, kReadMarksSize = 10240;
constexpr std::size_t kChecksum = 10880;
constexpr std::size_t kFileSize = 10884;
constexpr std::size_t kKaisoTableSize = 2000, kKaisoDataSize = 640;
constexpr std::size_t kKaisoSize = kKaisoTableSize + kKaisoDataSize;
static_assert(kReadMarks + kReadMarksSize == kChecksum);
} // namespace global

// CRC-32 with the reflected IEEE 802.3 table, started at 1234 and without the
// final inversion.
std::uint32_t globalDataChecksum(std::span<const std::uint8_t> bytes);

// Whether `bytes` is a whole global data file whose checksum holds.
bool globalDataValid(std::span<const std::uint8_t> bytes);

// ORs the four blocks of a global data file (unchecked: the caller passes a
// valid file or zeros) into the banks.
void mergeGlobalData(std::span<const std::uint8_t> file, Variables& vars);

// The file for the banks as they are, with `spriteCounter` in its place.
std::vector<std::uint8_t> buildGlobalData(const Variables& vars, std::int32_t spriteCounter);

// The sprite counter a global data file holds.
std::int32_t spriteCounterOf(std::span<const std::uint8_t> file);

} // namespace veskar
