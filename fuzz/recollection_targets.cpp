// Targets for the recollection menu's inputs: its definition "sys_flashbak"
// and the record slots of kaiso.dat.

#include <cstdlib>
#include <string>
#include <vector>

#include "extras/recollection_definition.h"
#include "extras/record_slots.h"
#include "fuzz_targets.h"

namespace veskar::fuzz {

namespace {

std::string_view textOf(Bytes data) { return {reinterpret_cast<const char*>(data.data()), data.size()}; }

// What the menu relies on when it indexes with the definition's numbers.
void checkDefinition(const RecollectionDefinition& d, const std::vector<std::string>& notes) {
    if (d.RecollectionTexts.size() != d.RecollectionScripts.size()) std::abort();
    if (d.RecollectionTexts.size() > static_cast<std::size_t>(recollection::kBits)) std::abort();
    if (d.CategoryCount() > recollection::kCategories) std::abort();
    for (const auto& labels : d.CategoryLabels) {
        if (labels.empty() || labels.size() > static_cast<std::size_t>(recollection::kLabels)) std::abort();
        for (const std::string& label : labels)
            if (label.size() < 2 || label[0] != ':') std::abort();
    }
    for (const std::string& note : notes)
        if (note.empty() || note.find('\n') != std::string::npos) std::abort();
}

} // namespace

void recollectionDefinition(Bytes data) {
    std::vector<std::string> notes;
    const auto d = parseRecollectionDefinition(textOf(data), "sys_flashbak", notes);
    checkDefinition(d, notes);
    // Every position a slot may name is a scene of these lists.
    for (int i = -1; i <= static_cast<int>(d.RecollectionTexts.size()); ++i)
        if (d.isScene(i) && (i <= 0 || i >= static_cast<int>(d.RecollectionTexts.size()))) std::abort();
}

// The input's first bytes up to a 0x1E byte are a definition; the rest is
// read as kaiso.dat (padded or cut to its size when the input's length says
// so by its parity, so that both whole and damaged files are reached).
void recordSlotsFile(Bytes data) {
    std::size_t split = 0;
    while (split < data.size() && data[split] != 0x1E)
        ++split;
    std::vector<std::string> notes;
    const auto d = parseRecollectionDefinition(textOf(data.first(split)), "sys_flashbak", notes);
    std::vector<std::uint8_t> file(
        data.begin() + static_cast<std::ptrdiff_t>(std::min(split + 1, data.size())), data.end());
    if (data.size() % 2 == 0) file.resize(kRecordSlotsFileSize, 0);
    const auto slots = parseRecordSlotsFile(file, d);
    if (!slots) {
        if (slots.error().empty() || slots.error().find('\n') != std::string::npos) std::abort();
        return;
    }
    // What was accepted is written and read back the same.
    const auto again = parseRecordSlotsFile(buildRecordSlotsFile(*slots), d);
    if (!again || again->SlotPlaylists != slots->SlotPlaylists ||
        again->RecordSlotNames != slots->RecordSlotNames)
        std::abort();
    for (const Playlist& list : slots->SlotPlaylists) {
        Playlist edited = list;
        dropOnPlaylist(edited, list[0] != 0 ? list[0] : 1, list[0] != 0 ? 0 : -1, 24);
        removePlaylistEntry(edited, 3);
        closePlaylistGaps(edited);
    }
}

} // namespace veskar::fuzz
