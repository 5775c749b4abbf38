/*
 * Backs the save/load dialog. open fills one row per slot from the first slot::kHeaderSize bytes
 * of each slot file, and select loads the chosen slot's comment and thumbnail from the whole file.
 * act, registerComment and deleteSelected go through Saves and then patch the row in place. sortBy
 * reorders rows, so a row's slot is read back from its first column by slotOfRow, not from its
 * index.
 */
#include "save/save_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/files.h"
#include "core/sjis.h"
#include "save/saves.h"
#include "save/slot_file.h"
#include "save/slot_layout.h"

namespace veskar {

namespace {

// A row counts as empty exactly when its date is this text, so rowForSlot, rowEmpty and
// deleteSelected must agree on it.
const std::string kEmptyDate = sjisText(" 未登録");

std::string fieldText(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to) {
    // Takes bytes [from, to) up to the first NUL. A reversed range, or one that runs past the
    // data, gives an empty text.
    if (from >= to || to > bytes.size()) return {};
    const auto* chars = reinterpret_cast<const char*>(bytes.data() + from);
    return std::string(chars, strnlen(chars, to - from));
}

// "スロット05に上書きしますか？" and the like.
std::string slotQuestion(int slot, std::string_view rest) {
    char number[8];
    std::snprintf(number, sizeof number, "%02d", slot);
    return sjisText("スロット") + number + sjisText(rest);
}

std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

} // namespace

SaveListRow SaveList::rowForSlot(int slot) const {
    char number[8];
    std::snprintf(number, sizeof number, "%02d", slot);
    const auto header = readFileRange(saves_.slotPath(slot), 0, slot::kHeaderSize);
    if (!header) return {number, kEmptyDate, " ", " "};
    return {number, fieldText(*header, 0, 19), fieldText(*header, 20, slot::kHeaderTextSize),
            fieldText(*header, slot::kCommentAt, slot::kCommentAt + slot::kCommentSize)};
}

void SaveList::open(int mode) {
    mode_ = mode;
    rows_.clear();
    const int last = saveMode() ? 98 : 99;
    for (int slot = 1; slot <= last; ++slot)
        rows_.push_back(rowForSlot(slot));
    // Clamps the remembered row into the new list. For example, row 98 left from a 99-row load
    // list becomes 97 in the 98-row save list.
    if (rememberedRow >= static_cast<int>(rows_.size())) rememberedRow = static_cast<int>(rows_.size()) - 1;
    if (rememberedRow < 0) rememberedRow = 0;
    select(rememberedRow);
}

int SaveList::slotOfRow(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return 0;
    // The zero-padded text parses back to its number: "05" gives 5.
    return std::atoi(rows_[static_cast<std::size_t>(row)].slot.c_str());
}

bool SaveList::rowEmpty(int row) const {
    return row < 0 || row >= static_cast<int>(rows_.size()) ||
           rows_[static_cast<std::size_t>(row)].date == kEmptyDate;
}

std::string SaveList::actionText() const { return sjisText(saveMode() ? "セーブ" : "ロード"); }

void SaveList::select(int row) {
    // An out-of-range row only clears the selection; the comment, thumbnail and remembered row
    // keep their old values.
    if (row < 0 || row >= static_cast<int>(rows_.size())) {
        selected_ = -1;
        return;
    }
    selected_ = row;
    rememberedRow = row;
    if (reached) {
        const SaveListRow& r = rows_[static_cast<std::size_t>(row)];
        std::string said = r.slot;
        for (const std::string* part : {&r.date, &r.title, &r.comment})
            if (!part->empty()) said += " " + *part;
        reached(said);
    }
    thumbnail_ = Picture();
    if (rowEmpty(row)) {
        comment_.clear();
        commentEnabled_ = false;
        return;
    }
    commentEnabled_ = true;
    const int slot = slotOfRow(row);
    const auto bytes = readWholeFile(saves_.slotPath(slot), slot::kFileSize);
    // An unreadable file leaves the comment empty, but the comment stays enabled for editing.
    if (!bytes) {
        comment_.clear();
        return;
    }
    comment_ = fieldText(*bytes, slot::kCommentAt, slot::kCommentAt + slot::kCommentSize);
    thumbnail_ = readSlotThumbnail(*bytes);
}

bool SaveList::act(const std::string& comment) {
    if (selected_ < 0) return false;
    if (!saveMode() && rowEmpty(selected_)) return false;
    // A call made while an earlier save or load is still running reports success without starting
    // a second one.
    if (acting_) return true;
    const int slot = slotOfRow(selected_);
    if (saveMode() && !rowEmpty(selected_) && !confirmed(slotQuestion(slot, "に上書きしますか？")))
        return false;
    if (!saveMode() && unsavedPlay && unsavedPlay() &&
        !confirmed(sjisText("セーブしていない進行は失われます。ロードしますか？")))
        return false;
    acting_ = true;
    if (saveMode()) {
        saves_.saveGame(slot, true, comment);
    } else {
        saves_.loadGame(slot, true);
    }
    acting_ = false;
    return true;
}

std::string SaveList::registerComment(const std::string& comment) {
    // With nothing selected or an empty slot, nothing is written and the text comes back as given.
    if (selected_ < 0 || rowEmpty(selected_)) return comment;
    const std::string kept = cutText(comment, slot::kCommentSize - 2);
    saves_.writeComment(slotOfRow(selected_), kept);
    rows_[static_cast<std::size_t>(selected_)].comment = kept;
    comment_ = kept;
    return kept;
}

bool SaveList::deleteSelected() {
    if (selected_ < 0) return false;
    if (!rowEmpty(selected_) && !confirmed(slotQuestion(slotOfRow(selected_), "を削除しますか？")))
        return false;
    std::error_code ec;
    // The error code swallows a missing file, so clearing an already empty row also succeeds. The
    // row stays in the list, marked empty.
    std::filesystem::remove(saves_.slotPath(slotOfRow(selected_)), ec);
    auto& row = rows_[static_cast<std::size_t>(selected_)];
    row.date = kEmptyDate;
    row.title.clear();
    row.comment.clear();
    return true;
}

void SaveList::sortBy(int column) {
    if (column < 0 || column > 3) return;
    sortColumn = column;
    // Choosing the column that is already the ascending key flips the order to descending (-1).
    // Any other choice sorts ascending by that column, so choosing column 2 three times from -1
    // gives ascending, descending, ascending.
    sortKey = column == sortKey ? -1 : column;
    const auto key = [column](const SaveListRow& r) {
        // Slot texts are zero-padded, so their string order is also their numeric order.
        const std::string* texts[] = {&r.slot, &r.date, &r.title, &r.comment};
        return lowerAscii(*texts[column]);
    };
    // With no selection this is 0, which matches no row, so selected_ stays -1 after the sort.
    const int selectedSlot = slotOfRow(selected_);
    std::stable_sort(rows_.begin(), rows_.end(), [&](const SaveListRow& a, const SaveListRow& b) {
        return sortKey >= 0 ? key(a) < key(b) : key(b) < key(a);
    });
    // The selection stays on its slot.
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
        if (slotOfRow(i) == selectedSlot) selected_ = i;
}

} // namespace veskar
