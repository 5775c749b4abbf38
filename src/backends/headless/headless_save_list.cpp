/*
 * Drives a save/load list model from scripted actions. It prints the filled slots, selects the
 * model's initial row, and then applies the dialog actions in order until one closes the list or
 * none are left. The cursor next_ persists between calls, so each opening of the list continues
 * where the last one stopped.
 */
#include "backends/headless/headless_save_list.h"

#include <cstdio>
#include <ostream>

#include "core/sjis.h"

namespace veskar {

namespace {

// Rows are matched on their two-digit slot text: slot 7 is looked for as "07". The result is -1
// when the list has no such row.
int rowOfSlot(const SaveListModel& model, int slot) {
    char number[8];
    std::snprintf(number, sizeof number, "%02d", slot);
    const auto& rows = model.rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].slot == number) return static_cast<int>(i);
    return -1;
}

} // namespace

void HeadlessSaveList::run(SaveListModel& model) {
    const std::string title = cp932ToUtf8(model.actionText());
    out_ << "veskar: dialog " << title << ":";
    int shown = 0;
    // A row whose date column holds this marker is an empty slot. Such rows are left out of the
    // listing, and the marker also tells an empty slot from an unchanged one below.
    const std::string empty = sjisText(" 未登録");
    for (const auto& row : model.rows()) {
        if (row.date == empty) continue;
        out_ << "\n  " << row.slot << " | " << cp932ToUtf8(row.date) << " | " << cp932ToUtf8(row.title)
             << " | " << cp932ToUtf8(row.comment);
        ++shown;
    }
    out_ << (shown == 0 ? " no saved games\n" : "\n");
    int selected = model.initialRow();
    model.select(selected);
    std::string box = model.commentText();

    // Each action is used up even when it fails, so it is never retried.
    while (next_ < actions_.size()) {
        const DialogAction action = actions_[next_++];
        if (action.kind == DialogAction::Kind::Cancel) {
            out_ << "veskar: dialog " << title << ": closed\n";
            return;
        }
        const int row = rowOfSlot(model, action.slot);
        // An unknown slot is reported and skipped; the next action is tried.
        if (row < 0) {
            out_ << "veskar: dialog " << title << ": no slot " << action.slot << " in this list\n";
            continue;
        }
        // The comment box follows the selection; what was typed stays while it does not move.
        if (row != selected) {
            model.select(row);
            selected = row;
            box = model.commentText();
        }
        switch (action.kind) {
        case DialogAction::Kind::Comment:
            // The box takes the text the model returns after registering, and a later save or load
            // in the same row uses that text.
            box = model.registerComment(sjisText(action.text));
            out_ << "veskar: dialog " << title << ": comment of slot " << action.slot << " \""
                 << cp932ToUtf8(box) << "\"\n";
            break;
        case DialogAction::Kind::Delete:
            out_ << "veskar: dialog " << title << ": slot " << action.slot
                 << (model.deleteSelected() ? " deleted\n" : " kept\n");
            break;
        default:
            // A save on a load list, or a load on a save list, is refused and the list stays open.
            // The selection made above still stands.
            if ((action.kind == DialogAction::Kind::Save) != (model.actionText() == sjisText("セーブ"))) {
                out_ << "veskar: dialog " << title << ": cannot "
                     << (action.kind == DialogAction::Kind::Save ? "save" : "load") << " here\n";
                break;
            }
            // A successful act closes the list. Otherwise the list stays open and the next action
            // is tried.
            if (model.act(box)) {
                out_ << "veskar: dialog " << title << ": slot " << action.slot << "\n";
                return;
            }
            out_ << "veskar: dialog " << title << ": slot " << action.slot
                 << (model.rows()[static_cast<std::size_t>(row)].date == empty ? " is empty\n"
                                                                               : " left as it was\n");
            break;
        }
    }
    out_ << "veskar: dialog " << title << ": closed (no more dialog lines)\n";
}

} // namespace veskar
