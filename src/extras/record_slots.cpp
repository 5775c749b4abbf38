/*
 * Writes and reads the record slots file and edits playlists in place. buildRecordSlotsFile lays
 * out every entry of all ten slots as four little-endian bytes, followed by each name in a fixed
 * NUL-padded field. parseRecordSlotsFile reads the same layout back and refuses the whole file at
 * the first entry or name that breaks its rules. The playlist edits only ever move entries within
 * the first 25.
 */
#include "extras/record_slots.h"

#include <algorithm>
#include <cstring>

namespace veskar {

namespace {
// Names begin after 10 × 50 entries of 4 bytes, at byte 2000, which makes the file 2000 + 10 × 64
// = 2640 bytes.
constexpr std::size_t kNamesAt = recollection::kSlots * recollection::kSlotEntries * 4;
constexpr int kUsed = recollection::kSlotUsed;
} // namespace

std::vector<std::uint8_t> buildRecordSlotsFile(const RecordSlots& slots) {
    // Starting from zeros leaves every name padded with NULs after its bytes.
    std::vector<std::uint8_t> out(kRecordSlotsFileSize, 0);
    std::size_t at = 0;
    for (const Playlist& list : slots.SlotPlaylists)
        for (const std::int32_t entry : list) {
            const auto v = static_cast<std::uint32_t>(entry);
            // Little-endian: entry 300 (0x12C) is written as 2C 01 00 00, and a negative entry
            // goes out as its two's-complement bits.
            for (int b = 0; b < 4; ++b)
                out[at++] = static_cast<std::uint8_t>(v >> (8 * b));
        }
    for (std::size_t s = 0; s < slots.RecordSlotNames.size(); ++s) {
        const std::string& name = slots.RecordSlotNames[s];
        // At most 63 bytes are copied, so each field keeps at least one NUL.
        const std::size_t n = std::min<std::size_t>(name.size(), recollection::kSlotNameSize - 1);
        std::memcpy(out.data() + kNamesAt + s * recollection::kSlotNameSize, name.data(), n);
    }
    return out;
}

std::expected<RecordSlots, std::string> parseRecordSlotsFile(std::span<const std::uint8_t> bytes,
                                                             const RecollectionDefinition& definition) {
    // Any other size is refused before anything is read.
    if (bytes.size() != kRecordSlotsFileSize)
        return std::unexpected("it holds " + std::to_string(bytes.size()) + " bytes, not " +
                               std::to_string(kRecordSlotsFileSize));
    RecordSlots slots;
    std::size_t at = 0;
    for (int s = 0; s < recollection::kSlots; ++s) {
        Playlist& list = slots.SlotPlaylists[static_cast<std::size_t>(s)];
        for (int n = 0; n < recollection::kSlotEntries; ++n, at += 4) {
            std::uint32_t v = 0;
            for (int b = 0; b < 4; ++b)
                v |= std::uint32_t{bytes[at + static_cast<std::size_t>(b)]} << (8 * b);
            const auto entry = static_cast<std::int32_t>(v);
            list[static_cast<std::size_t>(n)] = entry;
            const std::string where = "slot " + std::to_string(s + 1) + " entry " + std::to_string(n + 1);
            // Empty entries are always accepted. A non-zero one must lie in the first 25, follow a
            // filled entry and be a scene position.
            if (entry == 0) continue;
            if (n >= kUsed)
                return std::unexpected(where + " lies past the " + std::to_string(kUsed) + " used");
            if (n > 0 && list[static_cast<std::size_t>(n - 1)] == 0)
                return std::unexpected(where + " follows an empty one");
            if (!definition.isScene(entry))
                return std::unexpected(where + " is " + std::to_string(entry) +
                                       ", which is no scene of the recollection lists");
        }
    }
    for (int s = 0; s < recollection::kSlots; ++s) {
        const auto* name =
            bytes.data() + kNamesAt + static_cast<std::size_t>(s) * recollection::kSlotNameSize;
        // Each name must end within its 64 bytes; bytes after its NUL are ignored.
        const void* nul = std::memchr(name, 0, recollection::kSlotNameSize);
        if (nul == nullptr)
            return std::unexpected("the name of slot " + std::to_string(s + 1) + " has no end");
        slots.RecordSlotNames[static_cast<std::size_t>(s)] =
            std::string(reinterpret_cast<const char*>(name),
                        static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - name));
    }
    return slots;
}

void removePlaylistEntry(Playlist& list, int k) {
    // An out-of-range k changes nothing, and entries past the 25 used are never moved.
    if (k < 0 || k >= kUsed) return;
    // For example, [a, b, c, 0, ...] with k = 1 becomes [a, c, 0, ...].
    for (int n = k; n < kUsed - 1; ++n)
        list[static_cast<std::size_t>(n)] = list[static_cast<std::size_t>(n + 1)];
    list[kUsed - 1] = 0;
}

int dropOnPlaylist(Playlist& list, int item, int from, int row) {
    if (row < 0 || row >= kUsed) return -1;
    if (from >= 0) {
        removePlaylistEntry(list, from);
        // Removing an earlier entry moves the target up by one. Moving b from row 1 to row 3 of
        // [a, b, c, d] first gives [a, c, d]; row 2 is now d, and b is inserted there, giving [a,
        // c, b, d].
        if (from < row) --row;
    }
    // Insertion shifts the rows below down to row 24, and the entry that was at row 24 is lost.
    if (list[static_cast<std::size_t>(row)] != 0) {
        for (int n = kUsed - 1; n > row; --n)
            list[static_cast<std::size_t>(n)] = list[static_cast<std::size_t>(n - 1)];
        list[static_cast<std::size_t>(row)] = item;
        return row;
    }
    // An empty row appends after the last filled one, searching up from row. Dropping on row 7 of
    // [a, b, 0, ...] lands at 2, and dropping on an empty list lands at 0.
    int last = row;
    while (last >= 0 && list[static_cast<std::size_t>(last)] == 0)
        --last;
    list[static_cast<std::size_t>(last + 1)] = item;
    return last + 1;
}

void closePlaylistGaps(Playlist& list) {
    // Searches all 50 stored entries; with no empty one, nothing changes.
    const auto gap = std::find(list.begin(), list.end(), 0);
    std::fill(gap, list.end(), 0);
}

} // namespace veskar
