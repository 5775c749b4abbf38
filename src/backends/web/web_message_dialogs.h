#pragma once
// Message boxes and the recollection slot's naming dialog as HTML dialogs.
// Texts come and go as Shift-JIS bytes, as the engine keeps them.

#include <optional>
#include <string>

#include "backends/web/web_dialog_channel.h"
#include "platform/host.h"

namespace veskar {

// Buttons in the game's language, as the desktop's message boxes follow the
// game's title: Japanese ("はい", "いいえ", "キャンセル") or English.
// Escape answers as closing the desktop's box does: No, Cancel or OK.
MessageAnswer showMessageDialog(WebDialogChannel& channel, const std::string& text,
                                const std::string& caption, MessageIcon icon, MessageButtons buttons,
                                bool japanese);

// "回想スロット": the text on OK, nothing on Cancel. A name with a
// character Shift-JIS cannot hold leaves the name as it was.
std::optional<std::string> showSlotNameDialog(WebDialogChannel& channel, const std::string& name);

} // namespace veskar
