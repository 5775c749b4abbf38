/*
 * Drives the engine on virtual time with no display. run() alternates two things: delivering
 * whatever is due (the 55 ms timer, scripted input events, screenshots and a pending close) and
 * the engine's idle passes. Between them it moves the clock straight to the earliest next moment
 * when anything happens. Input events, message-box answers, menu picks, slot names and choices are
 * each read from the parsed script through their own cursor, so each queue is used in order and on
 * its own. Every message box, menu and naming dialog is printed to stderr with what answered it.
 * The engine must be attached before run(); processMessages lets the engine's own blocking loops
 * receive input the same way.
 */
#include "backends/headless/headless_host.h"

#include <algorithm>
#include <iostream>

#include "backends/headless/png_writer.h"
#include "core/sjis.h"
#include "platform/keys.h"
#include "shell/engine.h"
#include "shell/exit_codes.h"
#include "shell/input_wait.h"

namespace veskar {

namespace {
// Compares by signed difference, so it survives the clock wrapping around: when=4294967290 and
// now=5 differ by 11, which counts as due. Only moments less than 2^31 ms apart are ordered by
// this.
bool due(std::uint32_t when, std::uint32_t now) { return static_cast<std::int32_t>(now - when) >= 0; }

// Names an answer for the stderr log; a value outside the four cases gives "?".
const char* answerName(MessageAnswer a) {
    switch (a) {
    case MessageAnswer::Ok:
        return "OK";
    case MessageAnswer::Cancel:
        return "Cancel";
    case MessageAnswer::Yes:
        return "Yes";
    case MessageAnswer::No:
        return "No";
    }
    return "?";
}
} // namespace

// saveList_ is built from options_.input.dialogs, which works because options_ is declared before
// saveList_ and so is moved in first.
HeadlessHost::HeadlessHost(HeadlessOptions options)
    : options_(std::move(options)), saveList_(options_.input.dialogs, std::cerr) {
    // Sorted by time so that takeScreenshotsBefore can take shots from the front. The sort is
    // stable, so shots at the same time keep their given order.
    std::stable_sort(options_.screenshots.begin(), options_.screenshots.end(),
                     [](const Screenshot& a, const Screenshot& b) { return a.time < b.time; });
    // A blocking loop that sleeps leaves the window as it stands until it wakes.
    clock_.beforeSleep = [this](std::uint32_t until) { takeScreenshotsBefore(until); };
}

int HeadlessHost::run() {
    engine_->FormCreate();
    // The first idle pass is due at once.
    std::uint32_t nextPass = clock_.tickCount();
    for (;;) {
        // Input that is due at the start reaches the engine before its first pass.
        deliverDue();
        if (closed_) break;
        const std::uint32_t now = clock_.tickCount();
        // The limit is checked before the pass, so a pass due at the same moment as the limit does
        // not run.
        if (options_.until && due(*options_.until, now)) break;
        if (due(nextPass, now)) {
            // AppIdle returns the moment of the pass it wants next. Delivering again right after
            // gives the engine whatever fell due while the pass ran, before anything else.
            nextPass = engine_->AppIdle();
            deliverDue();
            if (closed_) break;
            // A waiting game is considered only once every timed event has been delivered. A
            // choice may then be taken and the loop goes on, or the run stops.
            if (nextEvent_ >= options_.input.events.size() && answerInputWait()) break;
            continue;
        }
        // Jump to the next thing that happens.
        std::uint32_t next = nextPass;
        // Keeps the earliest candidate, using the same wrap-safe comparison as due.
        const auto consider = [&](std::uint32_t t) {
            if (static_cast<std::int32_t>(t - next) < 0) next = t;
        };
        consider(nextTick_);
        if (nextEvent_ < options_.input.events.size()) consider(options_.input.events[nextEvent_].time);
        if (options_.until) consider(*options_.until);
        // Screenshots already taken were erased, so only pending ones can pull the clock forward.
        for (const auto& shot : options_.screenshots)
            consider(shot.time);
        // Nothing can happen before next, so the clock jumps there. For example, with the pass at
        // 1000, the timer at 1045 and an event at 1020, the clock goes to 1020.
        clock_.advanceTo(next);
    }
    // Shots due at the final moment are taken before the window is destroyed.
    takeDueScreenshots();
    engine_->FormDestroy();
    // Every shot still left fell after the run ended, so each one is reported.
    for (const auto& shot : options_.screenshots) {
        if (!due(shot.time, clock_.tickCount()))
            std::cerr << "veskar: no screenshot at " << shot.time << " ms for " << shot.path.string()
                      << ": the run ended at " << clock_.tickCount() << " ms\n";
    }
    if (nextChoice_ < options_.choices.size())
        std::cerr << "veskar: warning: --choices: " << options_.choices.size() - nextChoice_
                  << " of its numbers left unused; the run took " << choicesTaken_ << " choices\n";
    // The exit code goes by priority: the engine's start failure first, then a stop for lack of
    // input, then 1 for a failed screenshot.
    if (engine_->startFailure() != 0) return engine_->startFailure();
    if (stopCode_ != 0) return stopCode_;
    return screenshotFailed_ ? 1 : 0;
}

bool HeadlessHost::answerInputWait() {
    if (const auto open = openChoice(*engine_)) {
        std::optional<int> item;
        // Numbers given with --choices are used first, in order; after them the first choice on
        // screen is used, but only when takeFirstChoice is set.
        if (nextChoice_ < options_.choices.size())
            item = options_.choices[nextChoice_++];
        else if (options_.takeFirstChoice)
            item = open->first;
        if (item) {
            const std::string where = engine_->interp.location().place();
            // A number past the choices on screen is never passed to the engine, and
            // takeOpenChoice may also refuse. In either case the run stops with kExitNoInputLeft.
            const auto taken = *item <= open->count ? takeOpenChoice(*engine_, *item) : std::nullopt;
            if (!taken) {
                std::cerr << where << ": error: --choices asks for choice " << *item << ", the game offers "
                          << open->count << '\n';
                stopCode_ = kExitNoInputLeft;
                return true;
            }
            std::cerr << "veskar: " << where << ": took choice " << *item << " of " << open->count << " ("
                      << *taken << ")\n";
            ++choicesTaken_;
            // Returning false keeps the run going, so the engine reacts to the choice in its next
            // pass.
            return false;
        }
    }
    // With a time limit, a waiting game just waits until the limit ends the run.
    if (options_.until) return false;
    const auto waiting = inputWait(*engine_);
    // Nothing is being waited for, so the game goes on by itself.
    if (!waiting) return false;
    std::cerr << engine_->interp.location().place() << ": error: waiting for " << *waiting
              << ", no input left\n";
    stopCode_ = kExitNoInputLeft;
    return true;
}

void HeadlessHost::deliverDue() {
    // The timer first, as its tick was posted before anything else that is due now.
    const std::uint32_t now = clock_.tickCount();
    if (!closed_ && due(nextTick_, now)) {
        // Ticks that were missed while the engine slept are coalesced into one.
        nextTick_ += 55 * ((now - nextTick_) / 55 + 1);
        ++ticks_;
        engine_->Timer1Timer();
    }
    // The clock is read again for each event, since the engine's handling may move it.
    while (!closed_ && nextEvent_ < options_.input.events.size() &&
           due(options_.input.events[nextEvent_].time, clock_.tickCount())) {
        deliverInput(options_.input.events[nextEvent_++]);
    }
    // Screenshots come after input, so a shot at the same moment as an event shows the event's
    // result.
    takeDueScreenshots();
    // A close the engine asked for is tried only here, after the due input, and never from inside
    // the engine's own call.
    if (!closed_ && closeRequested_) {
        closeRequested_ = false;
        tryClose();
    }
}

// The engine's blocking loops call this, so ticks, input and screenshots keep arriving while it
// waits.
void HeadlessHost::processMessages() { deliverDue(); }

// Passing now+1 makes the strict bound include shots due exactly now.
void HeadlessHost::takeDueScreenshots() { takeScreenshotsBefore(clock_.tickCount() + 1); }

void HeadlessHost::takeScreenshotsBefore(std::uint32_t moment) {
    auto& shots = options_.screenshots;
    // Testing against moment-1 turns due's at-or-before test into strictly before moment. For
    // example, moment 1001 takes the shots at 1000 and earlier.
    while (!shots.empty() && due(shots.front().time, moment - 1)) {
        // A failed write is logged and remembered for the exit code. The shot is erased either
        // way, so the loop never retries it.
        auto written = writePng(window_, shots.front().path);
        if (!written) {
            std::cerr << "veskar: " << written.error() << '\n';
            screenshotFailed_ = true;
        }
        shots.erase(shots.begin());
    }
}

void HeadlessHost::deliverInput(const InputEvent& event) {
    // A press or release somewhere else than the pointer is moves it there first, as a real
    // mouse does, so that a click hits what lies under it.
    if (event.kind == InputEvent::Kind::Press || event.kind == InputEvent::Kind::Release) {
        // pointer_ starts empty, so the first press or release always sends a move first.
        if (pointer_ != event.position) engine_->mouseMove(event.position);
        pointer_ = event.position;
    } else if (event.kind == InputEvent::Kind::Move) {
        pointer_ = event.position;
    }
    switch (event.kind) {
    case InputEvent::Kind::Press:
        engine_->mouseDown(event.button, event.position);
        break;
    case InputEvent::Kind::Release:
        engine_->mouseUp(event.button, event.position);
        break;
    case InputEvent::Kind::Move:
        engine_->mouseMove(event.position);
        break;
    case InputEvent::Kind::KeyDown:
        // As the desktop window does, the host keeps Alt+Return for itself.
        if (event.alt && event.key == keys::Return) {
            engine_->toggleFullScreen();
            break;
        }
        if (event.alt && event.key == 'V') {
            engine_->toggleSelfVoicing();
            break;
        }
        // Alt with any other key, like every key-up with Alt, reaches neither the game nor a host
        // action.
        if (event.alt) break; // Alt with another key is the desktop's, not the game's
        engine_->keyDown(event.key);
        // As on a desktop, a key that types a character delivers it after its key-down.
        if (const int c = typedCharacter(event.key); c != 0) engine_->keyPress(c);
        break;
    case InputEvent::Kind::KeyUp:
        if (event.alt) break;
        engine_->keyUp(event.key);
        break;
    case InputEvent::Kind::Wheel:
        engine_->wheel(event.delta, event.position);
        break;
    case InputEvent::Kind::Close:
        // A scripted close asks the engine just as a requested one does.
        tryClose();
        break;
    }
}

void HeadlessHost::tryClose() {
    if (closed_) return;
    // The engine may refuse; closed_ then stays false and the run goes on.
    if (engine_->FormCloseQuery()) closed_ = true;
}

MessageAnswer HeadlessHost::messageBox(const std::string& text, const std::string& caption, MessageIcon,
                                       MessageButtons buttons) {
    ++messageBoxes_;
    narrateAnnouncement(text);
    // Without a scripted answer the box takes its first button: Yes for YesNo, Ok otherwise.
    MessageAnswer answer = buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    // The answer is used up even when the box cannot offer it. This queue is shared, in order,
    // with scriptedAnswer.
    if (nextAnswer_ < options_.input.answers.size()) answer = options_.input.answers[nextAnswer_++];
    // An answer the box does not offer falls back to its first button.
    const bool offered =
        (buttons == MessageButtons::Ok && answer == MessageAnswer::Ok) ||
        (buttons == MessageButtons::OkCancel &&
         (answer == MessageAnswer::Ok || answer == MessageAnswer::Cancel)) ||
        (buttons == MessageButtons::YesNo && (answer == MessageAnswer::Yes || answer == MessageAnswer::No));
    // For example, a scripted No on an OkCancel box becomes Ok.
    if (!offered) answer = buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    std::cerr << "veskar: message box [" << cp932ToUtf8(caption) << "] " << cp932ToUtf8(text) << " -> "
              << answerName(answer) << '\n';
    return answer;
}

std::optional<bool> HeadlessHost::scriptedAnswer(const std::string& question) {
    // With no answer left nothing is used up.
    if (nextAnswer_ >= options_.input.answers.size()) return std::nullopt; // the band waits for a click
    const MessageAnswer answer = options_.input.answers[nextAnswer_++];
    // Ok counts as yes and Cancel as no, so one answer line serves either kind of box or question.
    const bool yes = answer == MessageAnswer::Yes || answer == MessageAnswer::Ok;
    std::cerr << "veskar: question " << cp932ToUtf8(question) << " -> " << (yes ? "yes" : "no") << '\n';
    return yes;
}

bool HeadlessHost::moreInputComing() {
    // Once the time limit is reached no more input is announced, even if events remain.
    if (options_.until && due(*options_.until, clock_.tickCount())) return false;
    return nextEvent_ < options_.input.events.size();
}

MenuChoice HeadlessHost::popupMenu(const std::vector<MenuItem>& items, MenuPlace, Point) {
    ++menusShown_;
    std::string shown;
    for (const MenuItem& item : items) {
        if (!shown.empty()) shown += ", ";
        const std::string caption = cp932ToUtf8(item.caption);
        // Disabled items are shown in parentheses.
        shown += item.enabled ? caption : "(" + caption + ")";
    }
    std::cerr << "veskar: menu [" << shown << "]";
    const auto& picks = options_.input.menuPicks;
    // A pick waits for its time. Before it is due, or when no picks remain, the menu returns an
    // empty choice and uses nothing up.
    if (nextMenuPick_ >= picks.size() || !due(picks[nextMenuPick_].time, clock_.tickCount())) {
        std::cerr << " stays open\n";
        return {};
    }
    const MenuPick& pick = picks[nextMenuPick_++];
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Captions are compared in UTF-8 with the script's text, and the first matching item wins.
        if (cp932ToUtf8(items[i].caption) != pick.caption) continue;
        // A pick of a disabled item is used up, and the menu returns as if nothing was chosen.
        if (!items[i].enabled) {
            std::cerr << " -> " << pick.caption << " is disabled\n";
            return {};
        }
        std::cerr << " -> " << pick.caption << '\n';
        // The player reaches the item before taking it.
        narrateItem(items[i].caption);
        return {static_cast<int>(i), false};
    }
    std::cerr << " -> no item " << pick.caption << ", closed\n";
    // A caption that matches no item uses up the pick and returns -1 with the second field set.
    return {-1, true};
}

// The naming dialog answers from the input file in order; with no answer
// left it is cancelled.
std::optional<std::string> HeadlessHost::editRecollectionSlotName(const std::string& name) {
    std::cerr << "veskar: dialog [回想スロット] " << cp932ToUtf8(name);
    const auto& answers = options_.input.slotNameAnswers;
    // A cancel line is used up. With no line left nothing is used up, so a line added later still
    // answers the next dialog.
    if (nextSlotName_ >= answers.size() || !answers[nextSlotName_].ok) {
        if (nextSlotName_ < answers.size()) ++nextSlotName_;
        std::cerr << " -> Cancel\n";
        return std::nullopt;
    }
    const SlotNameAnswer& answer = answers[nextSlotName_++];
    // A text CP932 cannot hold reaches the game as an empty name.
    const auto text = utf8ToCp932(answer.text);
    std::cerr << " -> OK " << answer.text << '\n';
    return text ? *text : std::string();
}

void HeadlessHost::setWindowPosition(Point topLeft) {
    position_ = topLeft;
    // Each move is recorded, in order, for positions().
    positions_.push_back(topLeft);
}

void HeadlessHost::leaveFullScreen() {
    // Only a change of mode is recorded, so leaving full screen while already windowed adds
    // nothing.
    if (fullScreenMode_ != 0) screenModes_.push_back(0);
    fullScreenMode_ = 0;
}

bool HeadlessHost::enterFullScreen(int mode) {
    if (mode != fullScreenMode_) screenModes_.push_back(mode);
    fullScreenMode_ = mode;
    // Mode 2 also puts the window at the screen's corner, and this is recorded as a move.
    if (mode == 2) setWindowPosition({0, 0});
    // Every mode is accepted.
    return true;
}

} // namespace veskar
