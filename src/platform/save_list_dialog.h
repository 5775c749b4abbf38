#pragma once
// The save/load list as the player sees it: a modal dialog that shows the
// slots of a SaveListModel and passes the player's actions back to it. The
// model decides everything (rows, selection, what an action does); a dialog
// only shows and asks.

#include <string>
#include <vector>

#include "core/picture.h"

namespace veskar {

// One row of the list; texts are Shift-JIS.
struct SaveListRow {
    std::string slot; // "%02d"
    std::string date;
    std::string title;
    std::string comment;
};

class SaveListModel {
public:
    virtual ~SaveListModel() = default;

    // "セーブ" or "ロード": the caption, the label and the action button.
    virtual std::string actionText() const = 0;
    virtual const std::vector<SaveListRow>& rows() const = 0;
    // The row to select when the dialog opens.
    virtual int initialRow() const = 0;

    // The selection moved to `row` (-1 none): the comment box and whether a
    // comment may be registered follow it.
    virtual void select(int row) = 0;
    virtual std::string commentText() const = 0;
    virtual bool commentEnabled() const = 0;
    // 160 x 120 picture of the selected slot, empty when it has none.
    virtual const Picture& thumbnail() const = 0;

    // The action button (or a double click or Enter): true when the dialog
    // must close. `comment` is the comment box's text. The model may ask the
    // player first, on the game screen: a dialog hides itself meanwhile.
    virtual bool act(const std::string& comment) = 0;
    // "コメント登録": the text the comment box shows afterwards.
    virtual std::string registerComment(const std::string& comment) = 0;
    // "削除": true when the slot is now empty, false when the player chose
    // to keep it.
    virtual bool deleteSelected() = 0;
    // A click on a column header.
    virtual void sortBy(int column) = 0;
};

class SaveListDialog {
public:
    virtual ~SaveListDialog() = default;
    // Shows the list modally until the player closes it or an action closes it.
    virtual void run(SaveListModel& model) = 0;
};

} // namespace veskar
