#pragma once
// What the save/load list shows and does: one row per slot from the slot
// files' headers, the selection and its comment, and the actions. A platform
// dialog shows it (SaveListDialog); the logic is all here.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/picture.h"
#include "platform/save_list_dialog.h"

namespace veskar {

class Saves;

class SaveList : public SaveListModel {
public:
    explicit SaveList(Saves& saves) : saves_(saves) {}

    // Builds the rows for mode 0 (load, slots 1-99) or 1 and 2 (save, 1-98)
    // and selects the remembered row.
    void open(int mode);
    bool saveMode() const { return mode_ != 0; }
    int selectedRow() const { return selected_; }
    // The slot number of a row (its first column), 0 when there is none.
    int slotOfRow(int row) const;
    bool rowEmpty(int row) const;

    // SaveListModel
    std::string actionText() const override;
    const std::vector<SaveListRow>& rows() const override { return rows_; }
    int initialRow() const override { return selected_; }
    void select(int row) override;
    std::string commentText() const override { return comment_; }
    bool commentEnabled() const override { return commentEnabled_; }
    const Picture& thumbnail() const override { return thumbnail_; }
    // A save over a used slot, and a load while the game holds unsaved play,
    // ask first; a no leaves the list open and every file as it was.
    bool act(const std::string& comment) override;
    std::string registerComment(const std::string& comment) override;
    // A used slot asks first.
    bool deleteSelected() override;
    void sortBy(int column) override;

    // Asks the player a yes/no question (Shift-JIS): true to go on. Without
    // it, nothing is asked.
    std::function<bool(std::string_view question)> ask;
    // Whether a load now would lose play that was not saved.
    std::function<bool()> unsavedPlay;
    // A row was selected: its slot, date, title and comment, for self-voicing.
    std::function<void(const std::string& slot)> reached;

    // Kept between openings.
    int rememberedRow = 0;
    int sortColumn = 0;
    int sortKey = -1;

private:
    SaveListRow rowForSlot(int slot) const;
    bool confirmed(std::string_view question) const { return !ask || ask(question); }

    Saves& saves_;
    int mode_ = 0;
    std::vector<SaveListRow> rows_;
    int selected_ = -1;
    std::string comment_;
    bool commentEnabled_ = false;
    bool acting_ = false; // the action button is disabled while its action runs
    Picture thumbnail_;
};

} // namespace veskar
