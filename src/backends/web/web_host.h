#pragma once
// Runs the engine in a web page: the window picture on the page's canvas
// (only the rectangle a present changed is copied), mouse, wheel, touch and
// keys from the page, dialogs, message boxes and popup menus as HTML over
// the game, real time from the browser's clock. The engine's loops yield to the browser whenever they
// sleep (see WebClock).

#include <cstdint>
#include <deque>
#include <string>

#include "backends/web/web_clock.h"
#include "backends/web/web_dialog_channel.h"
#include "backends/web/web_save_list_dialog.h"
#include "backends/web/web_settings_dialogs.h"
#include "platform/host.h"
#include "sound/software_mixer.h"

namespace veskar {

class Engine;

// One input event as the page reports it, in game-screen pixels.
struct WebInput {
    enum class Kind { Press, Release, Move, Wheel, KeyDown, KeyUp, Leave, Close } kind = Kind::Move;
    int button = 0; // 0 left, 1 right, 2 middle
    int x = 0;
    int y = 0;
    int key = 0;       // virtual-key number (the browser's keyCode)
    int character = 0; // what a key-down types (its character code), or 0
    int delta = 0;     // wheel: 120 per notch, away from the player positive
    bool alt = false;
};

class WebHost : public Host {
public:
    explicit WebHost(WebClock& clock) : clock_(clock) {}
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    void attach(Engine& engine, SoftwareMixer* mixer) {
        engine_ = &engine;
        mixer_ = mixer;
    }
    // Runs until the game closes itself or the page asks it to close.
    int run();
    // Called by the page's event handlers (through the exported functions).
    void queue(const WebInput& input) { pending_.push_back(input); }
    // The configuration dialog and the name entry.
    SettingsDialogs& settingsDialogs() { return settingsDialogs_; }

    // Host
    Picture& windowPicture() override { return window_; }
    using Host::present;
    void present(const Rect& changed) override;
    void processMessages() override;
    MessageAnswer messageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                             MessageButtons buttons) override;
    void requestClose() override { closeRequested_ = true; }
    void setCaption(const std::string& title) override;
    Point windowPosition() override { return {0, 0}; }
    void setWindowPosition(Point) override {}
    Point windowSize() override { return {800, 600}; }
    Point screenSize() override { return {800, 600}; }
    bool enterFullScreen(int mode) override;
    void leaveFullScreen() override;
    void setCursorShape(int shape) override;
    SaveListDialog* saveListDialog() override { return &saveList_; }
    MenuChoice popupMenu(const std::vector<MenuItem>& items, MenuPlace place, Point at) override;
    std::optional<std::string> editRecollectionSlotName(const std::string& name) override;
    std::filesystem::path userDataFolder() override { return "/persist"; }

private:
    void deliverDue();
    void deliver(const WebInput& input);
    void tryClose();
    void pumpSound();

    WebClock& clock_;
    Engine* engine_ = nullptr;
    SoftwareMixer* mixer_ = nullptr;
    Picture window_{800, 600};
    std::deque<WebInput> pending_;
    std::uint32_t nextTick_ = 0;
    bool closeRequested_ = false;
    bool closed_ = false;
    // The game's title is Japanese: message boxes answer in Japanese too.
    bool japaneseTitle_ = true;
    // While a dialog waits for the player, the music goes on.
    WebDialogChannel dialogs_{[this] { pumpSound(); }};
    WebSettingsDialogs settingsDialogs_{dialogs_};
    WebSaveListDialog saveList_{dialogs_};
};

} // namespace veskar
