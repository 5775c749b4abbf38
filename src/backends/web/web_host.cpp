/*
 * Runs the engine in the browser. One loop in run drives the engine's idle passes, a timer tick on
 * a fixed 55 ms schedule, queued page input and the sound mixer, and sleeps between them so the
 * page can paint and take input. Frames, the caption, the cursor, full screen, sound and storage
 * sync reach the page through JS calls on Module; message boxes, menus and the slot name go
 * through the dialog channel. Closing always goes through FormCloseQuery, which may refuse.
 */
#include "backends/web/web_host.h"

#include <algorithm>

#include <emscripten.h>

#include "backends/web/web_message_dialogs.h"
#include "backends/web/web_popup_menu.h"
#include "core/sjis.h"
#include "platform/keys.h"
#include "shell/engine.h"

namespace veskar {

namespace {

// The signed difference keeps order across the tick count's wrap: with when 0xFFFFFFF0 and now
// 0x10 the difference is 32, so it is due.
bool due(std::uint32_t when, std::uint32_t now) { return static_cast<std::int32_t>(now - when) >= 0; }

// The page's canvas takes the rectangle as RGBA; the picture is BGR rows.
EM_JS(void, veskarPresent, (const std::uint8_t* bgr, int x, int y, int width, int height), {
    const view = Module.veskarView;
    if (!view) return;
    const image = view.image;
    const data = image.data;
    for (let row = 0; row < height; ++row) {
        // Rows are indexed from the picture's first byte with an 800-pixel stride, so the engine's
        // picture rows must lie one after another in memory.
        let from = bgr + ((y + row) * 800 + x) * 3;
        let to = ((y + row) * 800 + x) * 4;
        for (let col = 0; col < width; ++col) {
            data[to] = HEAPU8[from + 2];
            data[to + 1] = HEAPU8[from + 1];
            data[to + 2] = HEAPU8[from];
            data[to + 3] = 255;
            from += 3;
            to += 4;
        }
    }
    view.context.putImageData(image, 0, 0, x, y, width, height);
    ++view.presents;
    if (width == 800 && height == 600) ++view.wholePresents; // transitions show the whole screen
});

EM_JS(void, veskarSetCaption, (const char* title), { document.title = UTF8ToString(title); });

EM_JS(int, veskarFullScreen, (int on), {
    const canvas = Module.veskarView && Module.veskarView.canvas;
    if (!canvas) return 0;
    try {
        if (on)
            canvas.requestFullscreen();
        else if (document.fullscreenElement)
            document.exitFullscreen();
        // 1 only says the call did not throw, not that the page went full screen.
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, veskarCursor, (int shape), {
    const canvas = Module.veskarView && Module.veskarView.canvas;
    if (canvas) canvas.style.cursor = shape == 0 ? "default" : "pointer";
});

// Hands the mix made since the last call to the page's audio output.
EM_JS(void, veskarPlaySound, (const std::int16_t* samples, int frames), {
    if (Module.veskarSound)
        Module.veskarSound.play(HEAP16.subarray(samples >> 1, (samples >> 1) + frames * 2));
});

// Writes the saves and settings through to the browser's storage.
EM_JS(void, veskarSyncStorage, (), {
    if (Module.veskarSyncStorage) Module.veskarSyncStorage();
});

} // namespace

int WebHost::run() {
    engine_->FormCreate();
    // The first idle pass runs at once; the first tick comes 55 ms later and the first storage
    // sync one second later.
    std::uint32_t nextPass = clock_.tickCount();
    nextTick_ = clock_.tickCount() + 55;
    std::uint32_t nextSync = clock_.tickCount() + 1000;
    while (!closed_) {
        deliverDue();
        if (closed_) break;
        const std::uint32_t now = clock_.tickCount();
        if (due(nextPass, now)) {
            // AppIdle returns the time of its next pass; continue goes back to deliverDue, so
            // ticks and input are handled between two passes.
            nextPass = engine_->AppIdle();
            continue;
        }
        if (due(nextSync, now)) {
            veskarSyncStorage();
            nextSync = now + 1000;
        }
        std::uint32_t next = nextPass;
        // Picks whichever comes first, the next pass or the next tick, with the same wrap-safe
        // comparison as due.
        if (static_cast<std::int32_t>(nextTick_ - next) < 0) next = nextTick_;
        const auto wait = static_cast<std::int32_t>(next - clock_.tickCount());
        // Input arrives while the page has control: never sleep long.
        clock_.sleep(static_cast<std::uint32_t>(std::clamp(wait, 0, 16)));
    }
    engine_->FormDestroy();
    // A last sync follows FormDestroy, so storage written up to then reaches the browser.
    veskarSyncStorage();
    return engine_->startFailure();
}

void WebHost::deliverDue() {
    const std::uint32_t now = clock_.tickCount();
    if (!closed_ && due(nextTick_, now)) {
        // Only one Timer1Timer runs however late the loop is, and missed ticks are skipped: with
        // nextTick_ 1000 and now 1130, 130 / 55 + 1 = 3, so the next tick is at 1165.
        nextTick_ += 55 * ((now - nextTick_) / 55 + 1);
        engine_->Timer1Timer();
    }
    // Stops once the game has closed, leaving later input queued and undelivered.
    while (!closed_ && !pending_.empty()) {
        const WebInput input = pending_.front();
        pending_.pop_front();
        deliver(input);
    }
    pumpSound();
    // A close requested meanwhile is handled after the input already queued.
    if (!closed_ && closeRequested_) {
        closeRequested_ = false;
        tryClose();
    }
}

void WebHost::pumpSound() {
    if (!mixer_) return;
    const std::vector<std::int16_t> mixed = mixer_->takeMixed();
    // The mix is interleaved in pairs of samples, so the frame count is half the sample count.
    if (!mixed.empty()) veskarPlaySound(mixed.data(), static_cast<int>(mixed.size() / 2));
}

void WebHost::processMessages() {
    deliverDue();
    // A loop that does not sleep between its frames still lets the page in.
    emscripten_sleep(0);
}

void WebHost::deliver(const WebInput& input) {
    const Point at{input.x, input.y};
    // Page button 1 maps to Right, 2 to Middle and anything else to Left.
    const auto button = input.button == 1   ? MouseButton::Right
                        : input.button == 2 ? MouseButton::Middle
                                            : MouseButton::Left;
    switch (input.kind) {
    case WebInput::Kind::Press:
        // A move comes first, so the engine knows the position before the press.
        engine_->mouseMove(at);
        engine_->mouseDown(button, at);
        break;
    case WebInput::Kind::Release:
        engine_->mouseUp(button, at);
        break;
    case WebInput::Kind::Move:
        engine_->mouseMove(at);
        break;
    case WebInput::Kind::Leave:
        engine_->mouseLeave();
        break;
    case WebInput::Kind::Wheel:
        engine_->wheel(input.delta, at);
        break;
    case WebInput::Kind::KeyDown:
        // As on the desktop, Alt+Return switches full screen and other Alt keys are the browser's.
        if (input.alt && input.key == keys::Return) {
            engine_->toggleFullScreen();
            break;
        }
        if (input.alt) break;
        engine_->keyDown(input.key);
        // A key that carries a character also gets keyPress, after keyDown.
        if (input.character != 0) engine_->keyPress(input.character);
        break;
    case WebInput::Kind::KeyUp:
        // Alt key-ups are dropped, as the Alt key-downs are above.
        if (!input.alt) engine_->keyUp(input.key);
        break;
    case WebInput::Kind::Close:
        tryClose();
        break;
    }
}

void WebHost::tryClose() {
    if (closed_) return;
    // When FormCloseQuery refuses, closed_ stays false and the game runs on.
    if (engine_->FormCloseQuery()) closed_ = true;
}

void WebHost::present(const Rect& changed) {
    // The changed rectangle is cut to the 800 x 600 picture: x -10 with width 30 becomes x 0 with
    // width 20.
    const int x = std::clamp(changed.x, 0, 800);
    const int y = std::clamp(changed.y, 0, 600);
    const int width = std::clamp(changed.x + changed.width, 0, 800) - x;
    const int height = std::clamp(changed.y + changed.height, 0, 600) - y;
    if (width <= 0 || height <= 0) return;
    veskarPresent(window_.row(0), x, y, width, height);
}

MessageAnswer WebHost::messageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                                  MessageButtons buttons) {
    // The text is narrated before the dialog starts waiting for the player.
    narrateAnnouncement(text);
    return showMessageDialog(dialogs_, text, caption, icon, buttons, japaneseTitle_);
}

MenuChoice WebHost::popupMenu(const std::vector<MenuItem>& items, MenuPlace place, Point at) {
    return showPopupMenu(dialogs_, items, place, at);
}

std::optional<std::string> WebHost::editRecollectionSlotName(const std::string& name) {
    return showSlotNameDialog(dialogs_, name);
}

void WebHost::setCaption(const std::string& title) {
    // Any byte at 0x80 or above counts as Japanese; the flag is passed to every later message
    // dialog.
    japaneseTitle_ =
        std::any_of(title.begin(), title.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    veskarSetCaption(cp932ToUtf8(title).c_str());
}

// Only mode 1 is handled; any other mode returns false without asking the page.
bool WebHost::enterFullScreen(int mode) { return mode == 1 && veskarFullScreen(1) != 0; }

void WebHost::leaveFullScreen() { veskarFullScreen(0); }

void WebHost::setCursorShape(int shape) { veskarCursor(shape); }

} // namespace veskar
