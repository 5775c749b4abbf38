/*
 * Bridges the engine and the page's dialog script through Emscripten JS calls. The engine sends a
 * dialog's JSON description and later changes, then next() waits asynchronously for events. The
 * wait returns only the event's kind and stores the event as VeskarDialogs.current; its numbers
 * and texts are fetched by separate calls that read that stored event, so they must follow the
 * wait. jsonString builds the string literals for those descriptions.
 */
#include "backends/web/web_dialog_channel.h"

#include <cstdio>

#include <emscripten.h>

namespace veskar {

namespace {

// web/dialogs.js defines VeskarDialogs before the engine starts.
EM_JS(void, veskarDialogOpen, (const char* description),
      { VeskarDialogs.open(JSON.parse(UTF8ToString(description))); });
EM_JS(void, veskarDialogUpdate, (const char* changes),
      { VeskarDialogs.update(JSON.parse(UTF8ToString(changes))); });
EM_JS(void, veskarDialogHide, (), { VeskarDialogs.hide(); });
EM_JS(void, veskarDialogShow, (), { VeskarDialogs.show(); });
EM_JS(void, veskarDialogClose, (), { VeskarDialogs.close(); });

// Non-positive sizes clear the picture. Source rows are read as width * 3 bytes each with no gap
// between them, and each pixel is swapped to RGBA with full alpha.
EM_JS(void, veskarDialogPicture, (const unsigned char* bgr, int width, int height), {
    if (width <= 0 || height <= 0) {
        VeskarDialogs.picture(null, 0, 0);
        return;
    }
    const rgba = new Uint8ClampedArray(width * height * 4);
    for (let i = 0, from = bgr; i < width * height; ++i, from += 3) {
        rgba[i * 4] = HEAPU8[from + 2];
        rgba[i * 4 + 1] = HEAPU8[from + 1];
        rgba[i * 4 + 2] = HEAPU8[from];
        rgba[i * 4 + 3] = 255;
    }
    VeskarDialogs.picture(rgba, width, height);
});

// The next event's kind, or -1 when none came within `milliseconds`. The
// event itself stays in VeskarDialogs.current for the calls below.
EM_ASYNC_JS(int, veskarDialogWait, (int milliseconds), {
    const event = await VeskarDialogs.next(milliseconds);
    VeskarDialogs.current = event;
    return event ? event.kind : -1;
});
// which 0 reads number and any other value reads value; a missing or non-integer field gives 0.
EM_JS(int, veskarDialogNumber, (int which), {
    const event = VeskarDialogs.current;
    const n = event ? (which == 0 ? event.number : event.value) : 0;
    return Number.isInteger(n) ? n : 0;
});
// The size in UTF-8 bytes, without a terminator.
EM_JS(int, veskarDialogTextSize, (int which), {
    const event = VeskarDialogs.current;
    const text = event ? (which == 0 ? event.text : event.text2) : "";
    return typeof text == "string" ? lengthBytesUTF8(text) : 0;
});
EM_JS(void, veskarDialogText, (int which, char* out, int size), {
    const event = VeskarDialogs.current;
    const text = event ? (which == 0 ? event.text : event.text2) : "";
    stringToUTF8(typeof text == "string" ? text : "", out, size);
});

// stringToUTF8 writes a terminating NUL inside the size it is given, so the buffer has one byte
// more and the NUL is cut off afterwards: "あ" is 3 bytes, written into 4, then resized to 3.
std::string eventText(int which) {
    const int size = veskarDialogTextSize(which);
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    veskarDialogText(which, text.data(), size + 1);
    text.resize(static_cast<std::size_t>(size));
    return text;
}

} // namespace

void WebDialogChannel::open(const std::string& description) { veskarDialogOpen(description.c_str()); }

void WebDialogChannel::update(const std::string& changes) { veskarDialogUpdate(changes.c_str()); }

void WebDialogChannel::showPicture(const unsigned char* bgr, int width, int height) {
    // A null picture is sent with zero size, which clears it.
    veskarDialogPicture(bgr, bgr ? width : 0, bgr ? height : 0);
}

void WebDialogChannel::hide() { veskarDialogHide(); }

void WebDialogChannel::show() { veskarDialogShow(); }

void WebDialogChannel::close() { veskarDialogClose(); }

DialogEvent WebDialogChannel::next() {
    for (;;) {
        // Each wait lasts at most 50 ms, so whileWaiting_ runs between waits; the page keeps
        // control during each one.
        const int kind = veskarDialogWait(50);
        if (kind < 0) {
            if (whileWaiting_) whileWaiting_();
            continue;
        }
        DialogEvent event;
        // Kinds above Sort are treated as Close; negative ones were handled by the branch above.
        event.kind = kind <= static_cast<int>(DialogEventKind::Sort) ? static_cast<DialogEventKind>(kind)
                                                                     : DialogEventKind::Close;
        // Every field is read whatever the kind; absent ones come back as 0 or empty.
        event.number = veskarDialogNumber(0);
        event.value = veskarDialogNumber(1);
        event.text = eventText(0);
        event.text2 = eventText(1);
        return event;
    }
}

std::string jsonString(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes at 0x80 and above go to the last branch and are copied unchanged, so UTF-8
        // sequences pass through whole.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace veskar
