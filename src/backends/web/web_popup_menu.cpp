/*
 * Lists the menu items with their UTF-8 captions and enabled flags as JSON, opens them on the
 * channel at the given point, and waits until the player picks an enabled item or closes the menu.
 */
#include "backends/web/web_popup_menu.h"

#include <string>

#include "core/sjis.h"

namespace veskar {

MenuChoice showPopupMenu(WebDialogChannel& channel, const std::vector<MenuItem>& items, MenuPlace place,
                         Point at) {
    std::string list = "[";
    for (const MenuItem& item : items)
        list += (list.size() > 1 ? "," : "") + std::string("{\"caption\":") +
                jsonString(cp932ToUtf8(item.caption)) + ",\"enabled\":" + (item.enabled ? "true" : "false") +
                "}";
    list += "]";
    // The page has no tool strip: its menu opens at the screen's top-left corner.
    const Point where = place == MenuPlace::UnderToolStrip ? Point{at.x, 0} : at;
    channel.open("{\"kind\":\"menu\",\"items\":" + list + ",\"x\":" + std::to_string(where.x) +
                 ",\"y\":" + std::to_string(where.y) + "}");
    // Returned as is when the menu closes without a choice; an Accept whose number is out of range
    // or names a disabled item is ignored, and the loop waits on.
    MenuChoice choice{-1, true};
    for (;;) {
        const DialogEvent event = channel.next();
        if (event.kind == DialogEventKind::Close) break;
        if (event.kind == DialogEventKind::Accept && event.number >= 0 &&
            event.number < static_cast<int>(items.size()) &&
            items[static_cast<std::size_t>(event.number)].enabled) {
            choice = {event.number, false};
            break;
        }
    }
    channel.close();
    return choice;
}

} // namespace veskar
