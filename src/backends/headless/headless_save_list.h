#pragma once
// The save/load list of a headless run: it prints what it shows to stderr
// and takes the player's actions, in order, from the input file's "dialog"
// lines.

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/save_list_dialog.h"

namespace veskar {

struct DialogAction {
    enum class Kind { Save, Load, Comment, Delete, Cancel };
    Kind kind = Kind::Cancel;
    int slot = 0;
    std::string text; // UTF-8, for Comment
};

class HeadlessSaveList : public SaveListDialog {
public:
    HeadlessSaveList(std::vector<DialogAction> actions, std::ostream& out)
        : actions_(std::move(actions)), out_(out) {}
    void run(SaveListModel& model) override;

private:
    std::vector<DialogAction> actions_;
    std::size_t next_ = 0;
    std::ostream& out_;
};

} // namespace veskar
