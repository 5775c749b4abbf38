#pragma once
// The engine object: owns every subsystem and the run state, and offers the
// handlers of the main window that a host drives.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "archive/archives.h"
#include "archive/script_loader.h"
#include "core/diagnostics.h"
#include "core/random.h"
#include "extras/gallery.h"
#include "extras/map_navigation.h"
#include "extras/recollection.h"
#include "extras/staff_rolls.h"
#include "graphics/animation.h"
#include "graphics/background_animation.h"
#include "graphics/effects.h"
#include "graphics/frame_timer.h"
#include "graphics/pictures.h"
#include "graphics/scene.h"
#include "graphics/screen_objects.h"
#include "graphics/screen_update.h"
#include "graphics/sprite_moves.h"
#include "graphics/symbol.h"
#include "platform/host.h"
#include "save/saves.h"
#include "screens/quick_bar.h"
#include "screens/screens.h"
#include "script/choices.h"
#include "script/interpreter.h"
#include "script/selection_tree.h"
#include "script/variables.h"
#include "shell/config_screens.h"
#include "shell/game_definition.h"
#include "shell/input.h"
#include "shell/narrator.h"
#include "shell/run_state.h"
#include "shell/settings.h"
#include "sound/movie.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "text/backlog.h"
#include "text/glyphs.h"
#include "text/message_window.h"
#include "text/page_recall.h"
#include "text/text_layout.h"
#include "text/text_log_view.h"

namespace veskar {

class Host;
class Clock;
class SettingsStore;
class AudioDevice;
class FontSource;
class MoviePlayer;
class SettingsDialogs;
class Speech;

// The outside world, as a host provides it.
struct Platform {
    Host& host;
    Clock& clock;
    SettingsStore& settingsStore;
    AudioDevice& audio;
    FontSource* fonts = nullptr;
    // Movies; none skips them.
    MoviePlayer* movies = nullptr;
    // Where diagnostics go; standard error when none is given.
    std::ostream* diagnosticsOut = nullptr;
    // The configuration and name dialogs; none leaves every setting as it is.
    SettingsDialogs* dialogs = nullptr;
    // Speech for self-voicing; none keeps it silent.
    Speech* speech = nullptr;
};

struct EngineOptions {
    std::filesystem::path gameDir;
    // Seed of the random generator; the current time in seconds when absent.
    std::optional<std::uint32_t> seed;
    // Writes one line per script line executed to this file.
    std::optional<std::filesystem::path> tracePath = std::nullopt;
    // Skip mode held on from the start, as if Ctrl were held down.
    bool holdSkip = false;
    // Where the game starts instead of the top of `main`: "SCRIPT" or
    // "SCRIPT:LABEL" (UTF-8). vsktool play restarts an edited game there.
    std::string startAt = {};
    // This file always holds the standing place of the running game (as
    // Interpreter::standingPlace says it), so that vsktool play can start
    // the rebuilt game there.
    std::optional<std::filesystem::path> positionFile = std::nullopt;
    // Self-voicing on for this run whatever the player's setting says (not stored).
    bool selfVoicing = false;
};

class Engine {
public:
    Engine(Platform platform, EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- Main window handlers -------------------------------------------
    // Input goes to `input`; the handlers are here because the host drives them.
    // Creation: runs the start-up sequence.
    void FormCreate();
    // One main-loop pass. Returns the tick count at which the next pass is due.
    std::uint32_t AppIdle();
    // Every 55 ms.
    void Timer1Timer();
    void PBPaint();
    // Whether the window may close now.
    bool FormCloseQuery();
    void FormDestroy();

    void mouseDown(MouseButton button, Point position) { input.mouseDown(button, position); }
    void mouseUp(MouseButton button, Point position) { input.mouseUp(button, position); }
    void mouseMove(Point position) { input.mouseMove(position); }
    void mouseLeave() { input.mouseLeave(); }
    void wheel(int delta, Point position) { input.wheel(delta, position); }
    void keyDown(int key) { input.keyDown(key); }
    void keyUp(int key) { input.keyUp(key); }
    void keyPress(int character) { input.keyPress(character); }
    // Alt+Return: the host's own shortcut, never a key of the game.
    void toggleFullScreen();
    // Alt+V, the host's too: self-voicing on or off, stored for the next start.
    void toggleSelfVoicing();

    // Tool-strip buttons: "終了", "読込", "記録", "設定".
    void toolQuit() { input.toolQuit(); }
    void toolLoad() { input.toolLoad(); }
    void toolSave() { input.toolSave(); }
    void toolConfig() { input.toolConfig(); }

    // --- Operations several subsystems use ----------------------------------
    // "ゲームを終了しますか？" with OK and Cancel; true when the player chose OK.
    bool askToQuit();
    // Whether the player's names differ from the game's default names.
    bool namesChanged() const;
    // Self-voicing as the settings (and this run's options) say.
    void applySelfVoicingSettings(bool announce);
    // Full screen (or the corner window) as SMode asks, and back.
    void enterFullScreen();
    void leaveFullScreen();

    // --- Shared services ----------------------------------------------------
    Host& host;
    Clock& clock;
    SettingsStore& settingsStore;
    AudioDevice& audio;
    FontSource* fonts;
    MoviePlayer* movies;
    SettingsDialogs* dialogs;
    Speech& speech;
    EngineOptions options;
    Diagnostics diagnostics;
    Narrator narrator{speech, diagnostics};

    RunState run;
    Random random;
    GameDefinition definition;
    Settings settings;
    std::unique_ptr<SettingsSection> settingsSection;

    // --- Subsystems -------------------------------------------------------
    Archives archives{options.gameDir, diagnostics};
    Pictures pictures{archives, diagnostics};
    Variables vars{random, diagnostics};
    Backlog backlog;
    ScriptLoader scripts{archives, diagnostics};
    Interpreter interp;
    FrameTimer frameTimer;
    Scene scene;
    ScreenUpdate screen;
    Effects effects{*this};
    BackgroundAnimation bgAnim{*this};
    Symbol symbol{*this};
    SpriteMoves spriteMoves{*this};
    Animations animations{*this};
    ScreenObjects objects{*this};
    Glyphs glyphs;
    MessageWindow window;
    TextLayout layout;
    TextLogView textLog{*this};
    PageRecall pageRecall{*this};
    QuickBar quickBar{*this};
    Input input{*this};
    Choices choices{*this};
    SelectionTree tree{*this};
    Sound sound{*this};
    Music music{*this};
    Movie movie{*this};
    ConfigScreens config{*this};
    Saves saves{*this};
    Screens screens{*this};
    MapNavigation map{*this};
    StaffRolls rolls{*this};
    Recollection recollection{*this};
    Gallery gallery{*this};

    // Why the start-up sequence could not start the game, as the process's
    // exit code (kExitGameDataMissing, kExitNoFont); 0 when it started. The
    // window closes on the first pass after a failed start.
    int startFailure() const { return startFailure_; }

private:
    void runStartupSequence();
    void firstPass();
    // The player sees "ゲームデータを読み込めません。"; stderr says `reason`.
    void showGameDataError(const std::string& reason);
    // No installed face draws Japanese: one message box and stderr name the
    // package that brings one.
    void showNoFontError();
    bool readDefinition();
    void readAllSettings();
    // Goes to options.startAt on the first pass; the top of `main` stays when it names nothing.
    void goToStartPlace();
    // Writes the standing place to options.positionFile when it changed.
    void reportPosition();

    int startFailure_ = 0;
    Point restorePosition_;
    std::string reportedPosition_;
};

} // namespace veskar
