#pragma once
// The configuration dialog and the name entry as HTML dialogs over the game:
// the desktop's labels, fields and defaults, every change handed to the
// engine the moment the player makes it.

#include "backends/web/web_dialog_channel.h"
#include "platform/settings_dialogs.h"

namespace veskar {

class WebSettingsDialogs : public SettingsDialogs {
public:
    explicit WebSettingsDialogs(WebDialogChannel& channel) : channel_(channel) {}

    void showConfigDialog(ConfigDialogController& controller) override;
    void showNameDialog(NameEntryController& controller) override;

private:
    WebDialogChannel& channel_;
};

// The configuration dialog's description for the page: its tabs and
// controls in order, with their captions, ranges and current values.
std::string describeConfigDialog(const ConfigDialogController& controller);
// The current values only, as the page's update takes them.
std::string describeConfigValues(const ConfigDialogController& controller);

} // namespace veskar
