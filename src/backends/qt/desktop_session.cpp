/*
 * Owns one game's clock, window, host, engine and driver, and routes every window and game view
 * callback into the engine through the driver's dispatch. The constructor wires the callbacks,
 * start creates the form and shows the window, and finish stops the driver and destroys the form.
 */
#include "backends/qt/desktop_session.h"

#include "backends/qt/game_view.h"
#include "core/sjis.h"

namespace veskar {

// Members are built in declaration order, so the window, host and dialogs exist before the engine
// takes them. The engine gets the given audio device, or the silent member when none is given, and
// the driver reports errors through the host's message boxes.
DesktopSession::DesktopSession(const DesktopOptions& options, SettingsStore& store,
                               MessageBoxAnswerer answerer)
    : host_(window_, std::move(answerer)),
      engine_(Platform{host_, clock_, store, options.audio ? *options.audio : noAudio_, options.fonts,
                       options.movies, nullptr, &dialogs_, options.speech},
              EngineOptions{options.gameDir,
                            options.seed ? std::optional<std::uint32_t>(*options.seed) : std::nullopt,
                            std::nullopt, false, options.startAt, options.positionFile}),
      driver_(engine_, clock_, [this](const std::string& message) { host_.showError(message); }) {
    // The host can be given the driver only once the driver has been built.
    host_.attach(driver_);
    wire();
}

DesktopSession::~DesktopSession() { finish(); }

void DesktopSession::wire() {
    // The callbacks hold the driver by reference, so they must not outlive this session.
    auto& d = driver_;
    window_.onQuit = [&d] { d.dispatch([](Engine& e) { e.toolQuit(); }); };
    window_.onLoad = [&d] { d.dispatch([](Engine& e) { e.toolLoad(); }); };
    window_.onSave = [&d] { d.dispatch([](Engine& e) { e.toolSave(); }); };
    window_.onConfig = [&d] { d.dispatch([](Engine& e) { e.toolConfig(); }); };
    window_.onToggleFullScreen = [&d] { d.dispatch([](Engine& e) { e.toggleFullScreen(); }); };
    window_.onToggleSelfVoicing = [&d] { d.dispatch([](Engine& e) { e.toggleSelfVoicing(); }); };
    window_.onToolButtonReached = [&d](const QString& caption) {
        // The caption is passed through sjisText before the narrator gets it, since the engine's
        // text is Shift-JIS.
        const std::string text = sjisText(caption.toStdString());
        d.dispatch([text](Engine& e) { e.narrator.itemReached(text); });
    };
    window_.onKeyDown = [&d](int key) { d.dispatch([key](Engine& e) { e.keyDown(key); }); };
    window_.onKeyUp = [&d](int key) { d.dispatch([key](Engine& e) { e.keyUp(key); }); };
    window_.onKeyPress = [&d](int c) { d.dispatch([c](Engine& e) { e.keyPress(c); }); };
    window_.onCloseQuery = [&d] {
        bool allowed = false; // a query that failed keeps the game running
        d.dispatch([&allowed](Engine& e) { allowed = e.FormCloseQuery(); });
        return allowed;
    };
    // Sounds started while the game is in the background are dropped, music is put off.
    window_.onActiveChanged = [&d](bool active) {
        d.dispatch([active](Engine& e) { e.sound.setWindowActive(active); });
    };
    window_.onClosed = [this] {
        // Stops the driver before the caller is told, so the event loop can end without another
        // timer or idle pass reaching the engine.
        driver_.stop();
        if (onClosed) onClosed();
    };

    GameView& view = window_.gameView();
    view.onPaint = [&d] { d.dispatch([](Engine& e) { e.PBPaint(); }); };
    view.onMouseDown = [&d](MouseButton b, Point p) { d.dispatch([=](Engine& e) { e.mouseDown(b, p); }); };
    view.onMouseUp = [&d](MouseButton b, Point p) { d.dispatch([=](Engine& e) { e.mouseUp(b, p); }); };
    view.onMouseMove = [&d](Point p) { d.dispatch([=](Engine& e) { e.mouseMove(p); }); };
    view.onMouseLeave = [&d] { d.dispatch([](Engine& e) { e.mouseLeave(); }); };
    view.onWheel = [&d](int delta, Point p) { d.dispatch([=](Engine& e) { e.wheel(delta, p); }); };
}

void DesktopSession::start() {
    // The timer runs from the form's creation, as the window's timer does.
    driver_.startTimer();
    driver_.dispatch([](Engine& e) { e.FormCreate(); });
    window_.show();
    window_.activateWindow();
    window_.setFocus();
    driver_.startIdle();
}

void DesktopSession::finish() {
    // Makes finish run once, so an explicit finish followed by the destructor destroys the form a
    // single time.
    if (finished_) return;
    finished_ = true;
    driver_.stop();
    // The form is destroyed through dispatch even after the driver has stopped, the same path as
    // every other engine call.
    driver_.dispatch([](Engine& e) { e.FormDestroy(); });
    window_.hide();
}

} // namespace veskar
