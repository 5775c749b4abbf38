#pragma once
// The ten record slots of the recollection menu and their file "kaiso.dat":
// each slot's playlist (list positions, 50 stored, 25 used, no gaps) as
// little-endian int32, then each slot's name in 64 bytes with its NUL.

#include <array>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "extras/recollection_definition.h"

namespace veskar {

using Playlist = std::array<std::int32_t, recollection::kSlotEntries>;

struct RecordSlots {
    std::array<Playlist, recollection::kSlots> SlotPlaylists{};
    std::array<std::string, recollection::kSlots> RecordSlotNames; // Shift-JIS, at most 63 bytes
};

constexpr std::size_t kRecordSlotsFileSize = recollection::kSlots * recollection::kSlotEntries * 4 +
                                             recollection::kSlots * recollection::kSlotNameSize;

std::vector<std::uint8_t> buildRecordSlotsFile(const RecordSlots& slots);

// The slots of a file, refused whole (with the reason in one line) when it
// is not one this engine writes for `definition`: wrong size, a name without
// its NUL, an entry that is not a scene of the lists, a gap or an entry past
// the used ones.
std::expected<RecordSlots, std::string> parseRecordSlotsFile(std::span<const std::uint8_t> bytes,
                                                             const RecollectionDefinition& definition);

// --- Playlist edits --------------------------------------------------------
// Removes entry `k`; the later ones move up.
void removePlaylistEntry(Playlist& list, int k);
// Drops `item` on panel row `row` (0-24): onto an occupied row it is inserted
// there (the last entry falls off a full list), below the last entry it is
// appended. `from` is the entry it was dragged from, or -1 for a scene.
// Returns the row it landed on; -1 for a row off the panel, which changes
// nothing.
int dropOnPlaylist(Playlist& list, int item, int from, int row);
// From the first empty entry on, every later entry is emptied.
void closePlaylistGaps(Playlist& list);

} // namespace veskar
