#pragma once
// Runs the engine without a display: virtual time, input from a script of
// timed events, message boxes answered from that script and printed to
// stderr, the window picture written as PNG on request.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/input_script.h"
#include "backends/headless/virtual_clock.h"
#include "platform/host.h"

namespace veskar {

class Engine;

struct Screenshot {
    std::uint32_t time = 0;
    std::filesystem::path path;
};

struct HeadlessOptions {
    std::optional<std::uint32_t> until; // stop after this much virtual time
    InputScript input;
    std::vector<Screenshot> screenshots;
    // Once the timed input is used up, a `select` or `clickmap` on screen is
    // answered with these choices (1-based, in order), then with the first
    // choice when `takeFirstChoice` is set.
    std::vector<int> choices;
    bool takeFirstChoice = false;
};

class HeadlessHost : public Host {
public:
    explicit HeadlessHost(HeadlessOptions options);

    VirtualClock& clock() { return clock_; }
    void attach(Engine& engine) { engine_ = &engine; }

    // Creates the window, runs until the window closes or the time is up, and
    // destroys it. Returns the process exit code (1 when a screenshot failed).
    // Without a time limit, a game that waits for the player when no input is
    // left stops the run, which says where it waits (kExitNoInputLeft).
    int run();

    // Host
    Picture& windowPicture() override { return window_; }
    using Host::present;
    void present(const Rect&) override { ++presents_; }
    void processMessages() override;
    MessageAnswer messageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                             MessageButtons buttons) override;
    void requestClose() override { closeRequested_ = true; }
    void setCaption(const std::string& title) override { caption_ = title; }
    Point windowPosition() override { return position_; }
    void setWindowPosition(Point topLeft) override;
    Point windowSize() override { return {808, 624 + 27}; }
    Point screenSize() override { return {1920, 1080}; }
    bool enterFullScreen(int mode) override;
    void leaveFullScreen() override;
    MenuChoice popupMenu(const std::vector<MenuItem>& items, MenuPlace place, Point at) override;
    // The band's questions take the next answer line (yes or ok: yes);
    // without one they wait for clicks while the input file has any left.
    std::optional<bool> scriptedAnswer(const std::string& question) override;
    bool moreInputComing() override;
    void setToolStrip(const ToolStripState& state) override { toolStrip_ = state; }
    void setCursorPosition(Point gamePoint) override { cursor_ = gamePoint; }
    void setCursorShape(int shape) override { cursorShape_ = shape; }
    SaveListDialog* saveListDialog() override { return &saveList_; }
    std::optional<std::string> editRecollectionSlotName(const std::string& name) override;

    // What a run did, for tests.
    const std::string& caption() const { return caption_; }
    const std::vector<Point>& positions() const { return positions_; }
    int messageBoxCount() const { return messageBoxes_; }
    int presentCount() const { return presents_; }
    bool closed() const { return closed_; }
    // How many choices the run took by itself.
    int choicesTaken() const { return choicesTaken_; }
    int fullScreenMode() const { return fullScreenMode_; }
    // Every change of the window's mode in order: 0 the window, 1 full screen, 2 the corner window.
    const std::vector<int>& screenModes() const { return screenModes_; }
    int timerTicks() const { return ticks_; }
    const ToolStripState& toolStrip() const { return toolStrip_; }
    int menusShown() const { return menusShown_; }
    Point cursorPosition() const { return cursor_; }
    int cursorShape() const { return cursorShape_; }

private:
    void deliverDue();
    void deliverInput(const InputEvent& event);
    void tryClose();
    void takeDueScreenshots();
    // Called between passes once no timed input is left: takes a choice on
    // screen when told to, or says where the game waits and returns true
    // when the run must stop.
    bool answerInputWait();
    // The screenshots due before `moment` (strictly), of the window as it stands.
    void takeScreenshotsBefore(std::uint32_t moment);

    HeadlessOptions options_;
    VirtualClock clock_;
    Engine* engine_ = nullptr;
    Picture window_{800, 600};
    std::string caption_;
    Point position_{0, 0};
    std::vector<Point> positions_;
    std::size_t nextEvent_ = 0;
    std::size_t nextAnswer_ = 0;
    std::size_t nextMenuPick_ = 0;
    std::size_t nextSlotName_ = 0;
    std::size_t nextChoice_ = 0;
    int choicesTaken_ = 0;
    int stopCode_ = 0;
    std::optional<Point> pointer_; // where the last move, press or release put the pointer
    ToolStripState toolStrip_;
    Point cursor_;
    int cursorShape_ = 0;
    int menusShown_ = 0;
    std::uint32_t nextTick_ = 55;
    bool closeRequested_ = false;
    bool closed_ = false;
    bool screenshotFailed_ = false;
    int messageBoxes_ = 0;
    int presents_ = 0;
    int ticks_ = 0;
    int fullScreenMode_ = 0;
    std::vector<int> screenModes_;
    HeadlessSaveList saveList_;
};

} // namespace veskar
