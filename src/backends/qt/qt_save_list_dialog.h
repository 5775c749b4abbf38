#pragma once
// The save/load list as a Qt dialog: the slot table, the comment box and its
// button, delete, close and the save or load button, and the selected slot's
// thumbnail beside the table.

#include <functional>

#include "platform/save_list_dialog.h"

class QWidget;

namespace veskar {

class QtSaveListDialog : public SaveListDialog {
public:
    // `parent` centres the dialog; `show` false prints the list to stderr and
    // closes it at once (platforms without a screen).
    QtSaveListDialog(QWidget* parent, bool show) : parent_(parent), show_(show) {}
    void run(SaveListModel& model) override;

    // Called with the dialog open, instead of waiting for the player (tests).
    std::function<void(QWidget& dialog)> whileOpen;

private:
    QWidget* parent_;
    bool show_;
};

} // namespace veskar
