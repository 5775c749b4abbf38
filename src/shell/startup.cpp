// The start-up sequence, run when the main window is created, and the first
// main-loop pass, which starts the game.

#include <ctime>
#include <filesystem>
#include <string>

#include "core/sjis.h"
#include "platform/audio_device.h"
#include "platform/host.h"
#include "script/registers.h"
#include "shell/engine.h"
#include "shell/exit_codes.h"
#include "shell/game_folder.h"
#include "shell/settings_registers.h"

namespace veskar {

// The seed comes from options.seed when it is given, otherwise from the current time. Each early
// return still sets StartPending, so the first main-loop pass runs and handles the failure.
void Engine::runStartupSequence() {
    random.seed(options.seed ? *options.seed : static_cast<std::uint32_t>(std::time(nullptr)));
    for (int i = 0; i < reg::kStartupCleared; ++i)
        vars.S(i) = 0;
    run.HasWaveOut = audio.hasOutput();

    if (!archives.scriptArchiveExists()) {
        showGameDataError(archiveProblem(options.gameDir, "vk_data.vsk").detail);
        // Nothing else can be read; the first pass closes the window.
        run.StartPending = true;
        return;
    }

    archives.LoadScriptIndexes();
    // An empty path for script index 1 means the indexes did not load, so this is treated like a
    // missing archive.
    if (archives.index(ArchiveSet::Scripts, 1).path.empty()) {
        showGameDataError(archiveProblem(options.gameDir, "vk_data.vsk").detail);
        run.StartPending = true;
        return;
    }
    // A missing main script is only reported; start-up goes on.
    if (!archives.FindEntry(search::kScripts, "main"))
        diagnostics.report((options.gameDir / "vk_data.vsk").string() + " holds no script 'main'");
    // A definition that fails to parse sets QuitRequested and the game-data exit code; firstPass
    // then closes the window.
    if (!readDefinition()) {
        // The game must not start with a partly read definition.
        run.QuitRequested = true;
        startFailure_ = kExitGameDataMissing;
        run.StartPending = true;
        return;
    }

    // This must follow readDefinition: the section's names and several defaults come from the
    // definition.
    readAllSettings();
    if (!glyphs.canDrawText()) {
        showNoFontError();
        run.StartPending = true;
        return;
    }

    pictures.createScreenPictures();
    host.windowPicture().fill(0);
    host.present();

    // This needs settings.CDDir, so it must come after the settings are read. A missing first
    // picture archive is shown, but start-up continues.
    archives.OpenArchives(definition.archives, settings.CDDir);
    if (!archives.firstPictureArchiveExists())
        showGameDataError(archiveProblem(options.gameDir, "vk_gra.vsk").detail);

    pictures.loadSystemPictures(definition);
    // The text font takes sys_gaiji, so it is set up after loadSystemPictures.
    glyphs.SetupTextFont(pictures.sys_gaiji);

    run.ClickWaitKind = click_wait::kNone;
    run.WaitTicks = 0;
    run.ChoiceMode = 0;

    // The registers are cleared first, so the values copied from settings afterwards are the ones
    // that remain.
    vars.clearAll();
    copySettingsToRegisters(settings, definition, vars);
    for (int i = 0; i < 10; ++i)
        vars.G(i) = settings.GV[i];
    vars.S(reg::kClearCount) = settings.Clear;

    saves.openSaveFolder();
    saves.saveGlobals(true);
    backlog.clear();

    vars.S(reg::kSaveLoadRestriction) = 3;
    vars.S(reg::kCurrentMusic) = 0;
    vars.S(reg::kMenuState) = 8;
    input.UpdateCommandAvailability();
    vars.S(reg::kOverlayOrder) = 250;
    vars.S(reg::kOverlayX) = 550;
    vars.S(reg::kLastAutoLevel) = settings.AutoSpeed; // 5 unless the player set another speed
    vars.S(reg::kSymbolX) = 520;
    vars.S(reg::kSymbolY) = 30;
    vars.S(reg::kTextColour) = 16777215;

    symbol.reset();
    bgAnim.reset();
    spriteMoves.init();
    run.WindowShown = false;
    layout.markPageEmpty();
    window.BuildWindowPicture();
    window.ComposeMessageWindow();
    run.ConfirmKind = 0;
    run.BacklogOpen = false;
    run.InEffect = false;
    run.EffectInterrupt = 0;
    // The bounds are inclusive: every register from kFullScreenText through kRecollectionMark is
    // zeroed.
    for (int i = reg::kFullScreenText; i <= reg::kRecollectionMark; ++i)
        vars.S(i) = 0;

    interp.clearStringSlots();
    // String slots 0 and 1 start as the two player names, which fall back to the definition's
    // default names.
    interp.setStringSlot(0, settings.PlayerName);
    interp.setStringSlot(1, settings.PlayerName2);
    vars.S(reg::kPageRecorded) = 0;
    run.StartPending = true;

    objects.ResetObjects();
    gallery.BuildGalleryPictureList("VIEW_1");
    gallery.BuildSceneList("VIEW_2");
    // From here on, every script the interpreter requests is marked as a loaded scene in the
    // gallery.
    scripts.scriptRequested = [this](std::string_view name) { gallery.markSceneLoaded(name); };
    tree.loadTrees();
    recollection.ReadRecollectionDefinition();
    scene.reset();
    scene.ReadSpriteSets();
    spriteMoves.init();
    map.loadMapDefinition();
}

// A game without _config starts with the definition's initial values. A parse error is logged in
// UTF-8, shown in a message box with its CP932 text, and returned as false. Notes from a
// successful parse are each reported.
bool Engine::readDefinition() {
    if (!scripts.LoadDefinition("_config")) return true; // every key keeps its initial value
    auto parsed = parseGameDefinition(scripts.definitionText());
    if (!parsed) {
        diagnostics.report("cannot start the game: _config: " + cp932ToUtf8(parsed.error().message));
        host.messageBox(parsed.error().message, "Error!", MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    definition = std::move(*parsed);
    for (const std::string& note : definition.notes)
        diagnostics.report(note);
    return true;
}

// The section is kept as a member so that later writes go to the same MAKER_REG key path and
// GAME_ID section. The screen width is passed so a narrow screen can switch SMode.
void Engine::readAllSettings() {
    settingsSection =
        std::make_unique<SettingsSection>(settingsStore, definition.MAKER_REG, definition.GAME_ID);
    settings = ReadSettings(*settingsSection, definition, host.screenSize().x);
    applySelfVoicingSettings(false);
    host.setWindowPosition(windowStartPosition(settings, host.screenSize(), host.windowSize()));
}

// After a failed start-up, only the close is requested. Otherwise the screen is cleared, full
// screen is entered when SMode is non-zero, and main is loaded before goToStartPlace can replace
// it; sound starts last.
void Engine::firstPass() {
    if (run.QuitRequested) {
        host.requestClose();
        return;
    }
    host.windowPicture().fill(0);
    pictures.nextScreen = host.windowPicture();
    host.present();
    if (settings.SMode != 0) enterFullScreen();
    interp.state().callDepth = 0;
    interp.state().currentScript = "main";
    interp.loadMainScript("main");
    if (!options.startAt.empty()) goToStartPlace();
    sound.InitSound();
}

} // namespace veskar
