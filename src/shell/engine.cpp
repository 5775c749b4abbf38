/*
 * Builds the engine from the platform's services, connects diagnostics, script loading and
 * narration to it, and handles the main window's creation, painting, close request and
 * destruction. A failed start records an exit code and requests quit. FormCloseQuery refuses while
 * an effect or a busy loop runs, and otherwise asks the player. enterFullScreen remembers the
 * window position, and leaveFullScreen puts it back.
 */
#include "shell/engine.h"

#include "core/sjis.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/settings_store.h"
#include "platform/speech.h"
#include "script/registers.h"
#include "shell/exit_codes.h"
#include "shell/missing_font.h"
#include "shell/player_settings.h"

namespace veskar {

namespace {
Speech& speechOrSilence(Speech* speech) {
    // One shared silent speech object stands in when the platform gives none, so Engine::speech is
    // always a valid reference.
    static NullSpeech silence; // keeps no state
    return speech != nullptr ? *speech : silence;
}
} // namespace

Engine::Engine(Platform platform, EngineOptions opts)
    : host(platform.host), clock(platform.clock), settingsStore(platform.settingsStore),
      audio(platform.audio), fonts(platform.fonts), movies(platform.movies), dialogs(platform.dialogs),
      speech(speechOrSilence(platform.speech)), options(std::move(opts)),
      diagnostics(platform.diagnosticsOut), interp(*this), frameTimer(clock, host), scene(*this),
      screen(*this), glyphs(*this), window(*this), layout(*this) {
    // Each diagnostic carries the interpreter's current script location.
    diagnostics.setScriptLocation([this] { return interp.location(); });
    scripts.setRecollectionRegistry([this](std::string_view key) { recollection.RegisterRecollection(key); });
    host.setNarration(&narrator);
}

// Cleared so the host keeps no pointer to the narrator once the engine is gone.
Engine::~Engine() { host.setNarration(nullptr); }

void Engine::FormCreate() {
    // Cleared before start-up, because a failed start sets it.
    run.QuitRequested = false;
    runStartupSequence();
    host.setCaption(definition.TITLE);
}

void Engine::showGameDataError(const std::string& reason) {
    diagnostics.report("cannot start the game: " + reason);
    host.messageBox(sjisText("ゲームデータを読み込めません。"), "Error!", MessageIcon::Error,
                    MessageButtons::Ok);
    run.QuitRequested = true;
    // The window closes on the next pass, and this code becomes the exit code.
    startFailure_ = kExitGameDataMissing;
}

void Engine::showNoFontError() {
    diagnostics.report("cannot start the game: " + missingFontDetail());
    host.messageBox(missingFontMessage(), "Error!", MessageIcon::Error, MessageButtons::Ok);
    run.QuitRequested = true;
    startFailure_ = kExitNoFont;
}

bool Engine::askToQuit() {
    return host.messageBox(sjisText("ゲームを終了しますか？"), sjisText("確認"), MessageIcon::Question,
                           MessageButtons::OkCancel) == MessageAnswer::Ok;
}

bool Engine::namesChanged() const {
    return interp.stringSlot(0) != definition.DEFAULT_NAME ||
           interp.stringSlot(1) != definition.DEFAULT_NAME2;
}

void Engine::PBPaint() {
    // While the window is hidden, the scene buffer is shown instead of nextScreen.
    const Picture& shown =
        run.ScreenMode == screen_mode::kWindowHidden ? pictures.sceneBuffer : pictures.nextScreen;
    screen.showAt(shown, 0, 0);
    sound.ApplyVolumes();
}

bool Engine::FormCloseQuery() {
    // Globals are saved on every close request after a good start, even one the player then
    // cancels.
    if (startFailure_ == 0) saves.saveGlobals(false);
    if (run.QuitRequested) return true;
    if (run.InEffect) {
        // A running effect is asked to stop and the close is refused for now.
        run.EffectInterrupt = 2;
        return false;
    }
    // A blocking loop is running; the close is refused.
    if (run.Busy) return false;
    run.ScriptRunning = false;
    rolls.RollControl(2); // a running roll holds while the question is up
    if (!askToQuit()) {
        // On Cancel the hold is undone with 3 and the script resumes.
        rolls.RollControl(3);
        run.ScriptRunning = true;
        return false;
    }
    run.EffectInterrupt = 1;
    rolls.RollControl(1);
    rolls.RollControl(3);
    if (run.ScreenMode == screen_mode::kStaffRoll) rolls.StopStaffScroll(true);
    run.ScriptRunning = true;
    // The window closes now; a blocking wait that is running must not outlast it.
    run.QuitRequested = true;
    return true;
}

void Engine::FormDestroy() {
    music.PlayMusicNumber(0);
    sound.ReleaseSound();
    leaveFullScreen();
}

void Engine::toggleFullScreen() { config.toggleFullScreen(); }

void Engine::toggleSelfVoicing() {
    settings.SelfVoicing = narrator.enabled() ? 0 : 1;
    options.selfVoicing = false; // the player's own switch wins over the run's

    // Stored so that the choice holds for the next start.
    if (settingsSection) settingsSection->WriteSetting(player_setting::kSelfVoicing, settings.SelfVoicing);
    applySelfVoicingSettings(true);
}

void Engine::applySelfVoicingSettings(bool announce) {
    narrator.setSpeakOverVoice(settings.SpeakOverVoice != 0);
    // Voicing is on when either the stored setting or this run's option asks for it.
    narrator.setEnabled(settings.SelfVoicing != 0 || options.selfVoicing, announce);
}

void Engine::enterFullScreen() {
    // Does nothing when already full screen or when SMode asks for the window.
    if (run.FullScreenState != 0 || settings.SMode == 0) return;
    restorePosition_ = host.windowPosition();
    // FullScreenState becomes 1 only when the host succeeds and SMode is 1; other modes leave it
    // at 0.
    if (host.enterFullScreen(settings.SMode) && settings.SMode == 1) run.FullScreenState = 1;
}

void Engine::leaveFullScreen() {
    if (run.FullScreenState == 0) return;
    host.leaveFullScreen();
    run.FullScreenState = 0;
    // Puts back the position saved when entering full screen.
    host.setWindowPosition(restorePosition_);
}

} // namespace veskar
