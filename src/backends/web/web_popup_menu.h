#pragma once
// Popup menus (the right click's menu) as an HTML menu over the game,
// opened at the point the engine names; a click outside or Escape closes it
// without a choice.

#include <vector>

#include "backends/web/web_dialog_channel.h"
#include "platform/host.h"

namespace veskar {

MenuChoice showPopupMenu(WebDialogChannel& channel, const std::vector<MenuItem>& items, MenuPlace place,
                         Point at);

} // namespace veskar
