/*
 * Turns a message box or the slot-name prompt into a JSON description for the page, with the
 * engine's CP932 texts converted to UTF-8, then blocks on the channel's events until one ends the
 * dialog. Each function calls open, then next in a loop, then close, in that order. Events that do
 * not end the dialog are ignored, and an answer from the page is used only after it is checked
 * against what the dialog offered.
 */
#include "backends/web/web_message_dialogs.h"

#include "core/sjis.h"

namespace veskar {

namespace {

// Maps the icon to the name the page's dialog receives; a value outside the switch falls back to
// "none".
const char* iconName(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::None:
        return "none";
    case MessageIcon::Information:
        return "information";
    case MessageIcon::Warning:
        return "warning";
    case MessageIcon::Error:
        return "error";
    case MessageIcon::Question:
        return "question";
    }
    return "none";
}

// The buttons in order, each with the answer it gives; the first is the default.
std::string buttonsJson(MessageButtons buttons, bool japanese) {
    // Each button is an object holding its label and the answer enum as an integer, which
    // showMessageDialog later casts back.
    const auto button = [](const char* label, MessageAnswer answer) {
        return "{\"label\":" + jsonString(label) + ",\"answer\":" + std::to_string(static_cast<int>(answer)) +
               "}";
    };
    const std::string ok = button("OK", MessageAnswer::Ok);
    switch (buttons) {
    case MessageButtons::Ok:
        return "[" + ok + "]";
    case MessageButtons::OkCancel:
        return "[" + ok + "," + button(japanese ? "キャンセル" : "Cancel", MessageAnswer::Cancel) + "]";
    case MessageButtons::YesNo:
        return "[" + button(japanese ? "はい" : "Yes", MessageAnswer::Yes) + "," +
               button(japanese ? "いいえ" : "No", MessageAnswer::No) + "]";
    }
    return "[" + ok + "]";
}

// Picked before the loop so that a Close event returns it unchanged; for an OK/Cancel box, for
// example, that is Cancel.
MessageAnswer closedAnswer(MessageButtons buttons) {
    return buttons == MessageButtons::Ok      ? MessageAnswer::Ok
           : buttons == MessageButtons::YesNo ? MessageAnswer::No
                                              : MessageAnswer::Cancel;
}

// Rejects any number from the page that is not one of this box's buttons, so the cast back to
// MessageAnswer only sees an offered answer; for example, Yes on an OK/Cancel box is refused and
// the loop keeps waiting.
bool offers(MessageButtons buttons, int answer) {
    switch (buttons) {
    case MessageButtons::Ok:
        return answer == static_cast<int>(MessageAnswer::Ok);
    case MessageButtons::OkCancel:
        return answer == static_cast<int>(MessageAnswer::Ok) ||
               answer == static_cast<int>(MessageAnswer::Cancel);
    case MessageButtons::YesNo:
        return answer == static_cast<int>(MessageAnswer::Yes) ||
               answer == static_cast<int>(MessageAnswer::No);
    }
    return false;
}

} // namespace

MessageAnswer showMessageDialog(WebDialogChannel& channel, const std::string& text,
                                const std::string& caption, MessageIcon icon, MessageButtons buttons,
                                bool japanese) {
    channel.open("{\"kind\":\"message\",\"caption\":" + jsonString(cp932ToUtf8(caption)) +
                 ",\"text\":" + jsonString(cp932ToUtf8(text)) + ",\"icon\":\"" + iconName(icon) +
                 "\",\"buttons\":" + buttonsJson(buttons, japanese) + "}");
    MessageAnswer answer = closedAnswer(buttons);
    for (;;) {
        const DialogEvent event = channel.next();
        if (event.kind == DialogEventKind::Close) break;
        if (event.kind == DialogEventKind::Accept && offers(buttons, event.number)) {
            answer = static_cast<MessageAnswer>(event.number);
            break;
        }
    }
    channel.close();
    return answer;
}

std::optional<std::string> showSlotNameDialog(WebDialogChannel& channel, const std::string& name) {
    channel.open("{\"kind\":\"slot\",\"name\":" + jsonString(cp932ToUtf8(name)) + "}");
    std::optional<std::string> result;
    for (;;) {
        const DialogEvent event = channel.next();
        if (event.kind == DialogEventKind::Close) break;
        if (event.kind != DialogEventKind::Accept) continue;
        // The typed name is converted back to CP932; when a character cannot be encoded the old
        // name is returned, so Accept always yields a value and only Close yields nothing.
        const auto bytes = utf8ToCp932(event.text);
        result = bytes ? *bytes : name;
        break;
    }
    channel.close();
    return result;
}

} // namespace veskar
