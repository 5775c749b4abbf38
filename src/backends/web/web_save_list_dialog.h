#pragma once
// The save/load list as an HTML dialog: the desktop's columns, buttons and
// keys; the model decides everything, the dialog shows and asks.

#include "backends/web/web_dialog_channel.h"
#include "platform/save_list_dialog.h"

namespace veskar {

class WebSaveListDialog : public SaveListDialog {
public:
    explicit WebSaveListDialog(WebDialogChannel& channel) : channel_(channel) {}
    void run(SaveListModel& model) override;

private:
    void showDetails(SaveListModel& model, int row);

    WebDialogChannel& channel_;
};

} // namespace veskar
