#include "save/saves.h"

#include <cstdio>
#include <ctime>

#include "core/files.h"
#include "core/sjis.h"
#include "platform/host.h"
#include "platform/save_list_dialog.h"
#include "save/global_data.h"
#include "save/slot_check.h"
#include "save/slot_file.h"
#include "save/slot_layout.h"
#include "script/registers.h"
#include "shell/engine.h"

namespace veskar {

namespace fs = std::filesystem;

namespace {

std::tm localNow() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

bool soundSlot(int slot) { return slot >= 1 && slot <= 20; }

// The comment, cut to 30 bytes, into a slot file's 32 comment bytes.
void putComment(std::vector<std::uint8_t>& file, std::string_view text) {
    if (file.size() < slot::kCommentAt + slot::kCommentSize) return;
    const std::string kept = cutText(text, slot::kCommentSize - 2);
    std::fill_n(file.begin() + slot::kCommentAt, slot::kCommentSize, std::uint8_t{0});
    std::copy(kept.begin(), kept.end(), file.begin() + slot::kCommentAt);
}

// "save07.dat.tmp1234", "save0.dat.tmp1234", "kaiso.dat.tmp1234".
void removeStaleTemporaries(const fs::path& dir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        const auto tmp = name.find(".dat.tmp");
        if (tmp == std::string::npos || !(name.starts_with("save") || name.starts_with("kaiso"))) continue;
        if (name.find_first_not_of("0123456789", tmp + 8) != std::string::npos) continue;
        fs::remove(entry.path(), ec);
    }
}

} // namespace

Saves::Saves(Engine& engine) : list(*this), now(localNow), writeFile(writeFileAtomically), engine_(engine) {
    // The list asks on the game screen's band before a save could be lost.
    list.ask = [this](std::string_view question) {
        return engine_.settings.AskFirst == 0 || engine_.screens.askAndWait(question);
    };
    list.unsavedPlay = [this] { return engine_.run.UnsavedPlay; };
    list.reached = [this](const std::string& slot) { engine_.narrator.itemReached(slot); };
}

void Saves::openSaveFolder() {
    fs::path home = engine_.host.userDataFolder();
    if (home.empty()) home = userDataHome();
    folder_ = chooseSaveFolder(engine_.options.gameDir, cp932ToUtf8(engine_.definition.GAME_ID), home);
    folderChosen_ = true;
    // Only one game runs at a time, so a temporary file found now was left by
    // a save that was cut off; the file it was to replace is still whole.
    removeStaleTemporaries(folder_.slotDir);
    removeStaleTemporaries(folder_.dataDir);
    if (folder_.fallback) {
        engine_.diagnostics.report("the game folder " + engine_.options.gameDir.string() +
                                   " cannot be written; saves go to " + folder_.dataDir.string());
        std::error_code ec;
        fs::create_directories(folder_.slotDir, ec);
    }
}

fs::path Saves::slotPath(int slot) const {
    char name[16];
    std::snprintf(name, sizeof name, "save%02d.dat", slot);
    return folder_.slotDir / name;
}

bool Saves::quickSaveExists() const {
    if (!folderChosen_) return false;
    std::error_code ec;
    return fs::is_regular_file(slotPath(kQuickSaveSlot), ec);
}

std::optional<std::size_t> Saves::scriptSize(std::string_view name) {
    const auto bytes = engine_.scripts.LoadScript(name);
    if (!bytes) return std::nullopt;
    return bytes->size();
}

void Saves::tellPlayer(const std::string& sjisMessage) {
    engine_.host.messageBox(sjisMessage, sjisText("確認"), MessageIcon::Warning, MessageButtons::Ok);
}

bool Saves::saveGame(int slot, bool quiet, std::string_view comment) {
    if (slot < 1 || slot > kQuickSaveSlot) return false;
    if (!folderChosen_) openSaveFolder();
    auto& run = engine_.run;
    std::error_code ec;
    fs::create_directories(folder_.slotDir, ec);
    run.Busy = 1;
    if (!quiet && soundSlot(slot)) engine_.sound.PlaySoundByName("SSE05");

    std::string title = engine_.interp.stringSlot(kTitleSlot);
    if (run.ScreenMode == screen_mode::kMap) title += "(Map)";
    std::vector<std::uint8_t> bytes = writeSlotFile(engine_, slotHeaderText(now(), title));
    // The comment is part of the one write: a save cut off never leaves the
    // new game without its comment.
    putComment(bytes, comment);
    const auto written = writeFile(slotPath(slot), bytes);
    if (!written) {
        engine_.diagnostics.report("the game could not be saved: " + written.error());
        tellPlayer(sjisText("セーブできませんでした。"));
        run.Busy = 0;
        return false;
    }
    saveGlobals(false);
    run.UnsavedPlay = false;
    if (!quiet) engine_.screens.showNotice(sjisText("セーブしました"), 500);
    run.Busy = 0;
    if (slot >= 1 && slot <= 60 && engine_.settingsSection)
        engine_.settingsSection->WriteSetting("LastSaveSlot", slot);
    return true;
}

bool Saves::loadGame(int slot, bool quiet) {
    if (slot < 1 || slot > kQuickSaveSlot) return false;
    if (!folderChosen_) openSaveFolder();
    const fs::path path = slotPath(slot);
    const FileStatus status = fileStatus(path);
    if (status.kind == FileKind::Missing) return false;
    // Everything is read and checked before the running game is touched, and
    // nothing is allocated for a file of the wrong size or kind.
    std::expected<std::vector<std::uint8_t>, std::string> bytes =
        status.kind == FileKind::Regular && status.size != slot::kFileSize
            ? std::unexpected("a slot file holds " + std::to_string(slot::kFileSize) + " bytes, this one " +
                              std::to_string(status.size))
            : readWholeFile(path, slot::kFileSize);
    if (!bytes) bytes = std::unexpected(reasonAbout(path, bytes.error()));
    std::expected<void, std::string> checked =
        bytes ? checkSlotFile(*bytes, [this](std::string_view name) { return scriptSize(name); })
              : std::expected<void, std::string>(std::unexpected(bytes.error()));
    if (!checked) {
        engine_.diagnostics.report(path.string() + " cannot be loaded: " + checked.error());
        tellPlayer(sjisText("このセーブデータは読み込めません。"));
        return false;
    }

    auto& run = engine_.run;
    auto& vars = engine_.vars;
    // The loaded game replaces a replay and the recollection menu.
    engine_.recollection.reset();
    engine_.sound.stopAllSounds();
    // The page on screen leaves the window before the loaded game fades in:
    // the fade runs from the old scene under an empty window, never through
    // the lines of two pages at once.
    if (run.WindowShown && run.ScreenMode == screen_mode::kPlay && !engine_.bgAnim.bgAnimActive())
        engine_.layout.showEmptyWindow();
    run.WindowShown = false;
    engine_.input.StopSkipAndAuto(true);
    run.ChoiceMode = 0;
    // A map shown now goes; its pictures hold this game's travelled routes.
    engine_.map.releaseMapPictures();

    run.Busy = 1;
    run.ScriptRunning = false;
    saveGlobals(false);

    engine_.music.PlayMusicNumber(0);
    if (soundSlot(slot)) engine_.sound.PlaySoundByName("SSE06");
    if (!quiet) engine_.screens.showNotice(sjisText("ロードします"), 300);
    const int musicBefore = vars.S(reg::kCurrentMusic);

    const auto resume = readSlotFile(*bytes, engine_);
    if (!resume) { // checked above; only a broken invariant gets here
        engine_.diagnostics.report(path.string() + " cannot be loaded: " + resume.error());
        run.Busy = 0;
        return false;
    }
    vars.S(reg::kAutoLevel) = 0;
    vars.S(reg::kQuickSkipLit) = 0;
    run.SkipActive = false;
    run.ChoiceMode = 0;

    // The player's names now, not the ones the game was saved with.
    engine_.interp.setStringSlot(0, engine_.settings.PlayerName);
    engine_.interp.setStringSlot(1, engine_.settings.PlayerName2);
    vars.S(reg::kNamesChanged) = engine_.namesChanged() ? 1 : 0;

    saveGlobals(false);

    const int savedMusic = vars.S(reg::kCurrentMusic);
    if (savedMusic != musicBefore) {
        vars.S(reg::kCurrentMusic) = 0;
        engine_.music.PlayMusicNumber(savedMusic);
    }

    if (!resumeSavedGame(engine_, *resume)) {
        // The script was there when the file was checked.
        engine_.diagnostics.report(path.string() + ": its script vanished while loading");
    }

    engine_.interp.alreadyRead = vars.readMarks.test(vars.S(reg::kReadMark));
    if (!engine_.interp.alreadyRead) run.SkipActive = false;

    const std::string loop = engine_.sound.state.LoopSoundName;
    if (!loop.empty()) {
        const int category = loop.size() >= 4 && loop.starts_with("SEH") ? loop[3] - '0' : -1;
        const bool switchedOff = category >= 0 && category <= 4 && engine_.settings.SE[category] == 0;
        if (!switchedOff) engine_.sound.FindAndPlaySound(loop);
    }

    run.UnsavedPlay = false;
    run.Busy = 0;
    engine_.input.UpdateCommandAvailability();
    return true;
}

void Saves::quickSave() { saveGame(kQuickSaveSlot, false, "Quick Save"); }

bool Saves::writeComment(int slot, std::string_view text) {
    if (!folderChosen_) openSaveFolder();
    const fs::path path = slotPath(slot);
    auto bytes = readWholeFile(path, slot::kFileSize);
    if (!bytes || bytes->size() != slot::kFileSize) return false;
    putComment(*bytes, text);
    const auto written = writeFile(path, *bytes);
    if (!written) {
        engine_.diagnostics.report("the comment could not be written: " + written.error());
        return false;
    }
    return true;
}

bool Saves::keepDamagedGlobalData(const std::string& why) {
    const fs::path path = globalDataPath();
    const auto aside = keepDamagedFile(path);
    if (!aside) {
        // Left where it is and not written over, so nothing is lost.
        engine_.diagnostics.report(path.string() + " is damaged (" + why + ") and cannot be kept aside (" +
                                   aside.error() + "); the read marks are not saved");
        return false;
    }
    engine_.diagnostics.report(path.string() + " is damaged (" + why + "); kept as " + aside->string() +
                               ", the read marks start again");
    return true;
}

void Saves::saveGlobals(bool atStartup) {
    if (!folderChosen_) openSaveFolder();
    auto& vars = engine_.vars;
    const fs::path path = globalDataPath();
    std::vector<std::uint8_t> file, onDisk;
    bool writable = true;
    if (fileStatus(path).kind != FileKind::Missing) {
        auto stored = readWholeFile(path, global::kFileSize);
        if (stored && globalDataValid(*stored))
            file = onDisk = std::move(*stored);
        else
            writable =
                keepDamagedGlobalData(stored ? (stored->size() == global::kFileSize ? "its checksum is wrong"
                                                                                    : "it has the wrong size")
                                             : reasonAbout(path, stored.error()));
    }
    if (file.empty()) {
        // A missing or damaged file starts from nothing read.
        vars.readMarks.clearAll();
        file.assign(global::kFileSize, 0);
    }
    mergeGlobalData(file, vars);
    auto& counter = engine_.scene.spriteChanges;
    if (atStartup) counter = spriteCounterOf(file);

    // The same bytes as the file holds are not written again (each write
    // syncs to disk, and start-up would write them every time).
    if (writable) {
        const auto data = buildGlobalData(vars, counter);
        if (data != onDisk) {
            if (const auto written = writeFile(path, data); !written)
                engine_.diagnostics.report("the global data could not be saved: " + written.error());
        }
    }

    if (engine_.settingsSection) {
        SettingsStore::Values values;
        for (int i = 0; i < 10; ++i) {
            char name[8];
            std::snprintf(name, sizeof name, "GV%02d", i);
            values.emplace_back(name, std::to_string(vars.G(i)));
            engine_.settings.GV[i] = vars.G(i);
        }
        engine_.settingsSection->WriteSettings(values);
    }

    writeRecollectionSlots();
}

void Saves::writeRecollectionSlots() {
    // The record slots, once start-up has read them back.
    static_assert(kRecordSlotsFileSize == global::kKaisoSize);
    const auto kaiso = engine_.recollection.slotFileBytes();
    if (!kaiso) return;
    const fs::path path = folder_.dataDir / "kaiso.dat";
    // Slots as the file holds them already are not written again.
    if (const auto stored = readWholeFile(path, global::kKaisoSize); stored && *stored == *kaiso) return;
    if (const auto written = writeFile(path, *kaiso); !written)
        engine_.diagnostics.report("the recollection slots could not be saved: " + written.error());
}

void Saves::openSaveLoadList(int mode) {
    auto& run = engine_.run;
    run.ScriptRunning = false;
    if (SaveListDialog* dialog = engine_.host.saveListDialog()) {
        if (!folderChosen_) openSaveFolder();
        list.open(mode);
        dialog->run(list);
    }
    run.ScriptRunning = true;
}

} // namespace veskar
