// The recollection menu's definition, its record slots and the replays it
// starts: playlists of "k_" scenes run as normal play and come back here.

#include "extras/recollection.h"

#include <filesystem>

#include "core/files.h"
#include "core/sjis.h"
#include "graphics/scene_args.h"
#include "save/slot_file.h"
#include "script/registers.h"
#include "shell/engine.h"

namespace veskar {

namespace {
using namespace recollection;
constexpr const char* kDefinitionScript = "sys_flashbak";
// The area the preview draws into: 160x120 at (211,21). It is the same size as preview1 and
// preview2, so their copies land one to one, and stopPreview restores exactly this area from
// nextScreen.
constexpr Rect kPreview{211, 21, 160, 120};
// Makes no range check of its own; callers must keep `i` in range.
std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Lines of a script that a preview shows: picture and sprite commands.
bool previewLine(std::string_view line) {
    // The first character of a line is passed over, so "xGRA name" matches. A line of one
    // character or none matches nothing, and since StartPreview upper-cases lines first,
    // lower-case commands match too.
    const std::string_view rest = line.size() > 1 ? line.substr(1) : std::string_view{};
    return rest.starts_with("GRA ") || rest.starts_with("GRB ") || rest.starts_with("SPR ");
}
} // namespace

Recollection::Recollection(Engine& engine) : engine_(engine) {}

// Position 0 and positions past the end give the static empty string, so 0 can stand for "no
// scene" and the returned reference stays valid.
const std::string& Recollection::textOf(int position) const {
    static const std::string kNone;
    const auto& texts = definition.RecollectionTexts;
    return position > 0 && position < static_cast<int>(texts.size()) ? texts[at(position)] : kNone;
}

const std::string& Recollection::scriptOf(int position) const {
    static const std::string kNone;
    const auto& scripts = definition.RecollectionScripts;
    return position > 0 && position < static_cast<int>(scripts.size()) ? scripts[at(position)] : kNone;
}

// --- Definition, registry and slots ---------------------------------------------

void Recollection::ReadRecollectionDefinition() {
    // Cleared first, so a missing script leaves no categories from an earlier read.
    definition = {};
    if (engine_.scripts.LoadDefinition(kDefinitionScript)) {
        std::vector<std::string> notes;
        definition = parseRecollectionDefinition(engine_.scripts.definitionText(), kDefinitionScript, notes);
        for (const std::string& note : notes)
            engine_.diagnostics.definitionProblem(note);
    }
    // The slots are checked against the definition, so they are read after it, and they are read
    // even when the definition script is missing.
    loadSlots();
    // As the global data, the file is written again at start-up.
    engine_.saves.writeRecollectionSlots();
}

// Takes the first position whose script name matches `key`, then walks back to the nearest "*"
// heading that is not a bare "*" and unlocks that too. For example, with texts [":A", "*G", "s1",
// "s2"] and a key matching position 3, bits 3 and 1 are set. Position 0 is never reached by the
// walk.
void Recollection::RegisterRecollection(std::string_view key) {
    const auto& scripts = definition.RecollectionScripts;
    int a = -1;
    for (std::size_t i = 0; i < scripts.size() && a < 0; ++i)
        if (!scripts[i].empty() && equalsIgnoreAsciiCase(scripts[i], key)) a = static_cast<int>(i);
    if (a < 0) return;
    auto& bits = engine_.vars.recollection;
    bits.set(a);
    for (int i = a - 1; i >= 1; --i) {
        const std::string& text = definition.RecollectionTexts[at(i)];
        if (text.starts_with("*") && text != "*") {
            bits.set(i);
            break;
        }
    }
}

void Recollection::loadSlots() {
    slotTable = {};
    // Set before reading, so a missing file still lets the slots be written. Only keepDamagedSlots
    // clears it.
    slotsRead_ = true;
    const std::filesystem::path path = engine_.saves.folder().dataDir / "kaiso.dat";
    if (fileStatus(path).kind == FileKind::Missing) return;
    // A failed read takes the same path as a failed parse, with the reason built from the path.
    auto bytes = readWholeFile(path, kRecordSlotsFileSize);
    auto parsed =
        bytes ? parseRecordSlotsFile(*bytes, definition)
              : std::expected<RecordSlots, std::string>(std::unexpected(reasonAbout(path, bytes.error())));
    if (parsed) {
        slotTable = std::move(*parsed);
        return;
    }
    keepDamagedSlots(path, parsed.error());
}

void Recollection::keepDamagedSlots(const std::filesystem::path& path, const std::string& why) {
    // Kept aside, so that the next write does not silently replace it.
    const auto aside = keepDamagedFile(path);
    if (!aside) {
        // Left where it is, and never written over.
        slotsRead_ = false;
        engine_.diagnostics.report(path.string() + " is damaged (" + why + ") and cannot be kept aside (" +
                                   aside.error() + "); the record slots start empty and are not saved");
        return;
    }
    engine_.diagnostics.report(path.string() + " is damaged (" + why + "); kept as " + aside->string() +
                               ", the record slots start empty");
}

// Gives nothing until loadSlots has run, and after a damaged file could not be moved aside;
// callers then leave kaiso.dat as it is.
std::optional<std::vector<std::uint8_t>> Recollection::slotFileBytes() const {
    if (!slotsRead_) return std::nullopt;
    return buildRecordSlotsFile(slotTable);
}

void Recollection::recordStart(std::string_view script) { state.recollectionStart = cutText(script, 29); }

// --- Opening and leaving ----------------------------------------------------------

void Recollection::OpenRecollection() {
    auto& pictures = engine_.pictures;
    // menuOpen() is true exactly while ss_kaiso holds a picture, so on failure it is emptied and
    // nothing else changes. ss_kaiso2 falls back to a copy of ss_kaiso, while ss_kaiso_p may stay
    // empty.
    if (!pictures.LoadPicture("ss_kaiso", ss_kaiso)) {
        engine_.diagnostics.report("the recollection menu needs the picture ss_kaiso; kaisou does nothing");
        ss_kaiso = {};
        return;
    }
    if (!pictures.LoadPicture("ss_kaiso2", ss_kaiso2)) ss_kaiso2 = ss_kaiso;
    if (!pictures.LoadPicture("ss_kaiso_p", ss_kaiso_p)) ss_kaiso_p = {};
    dragLabel.resize(160, 16);
    slotPanel.resize(200, 350);
    preview1.resize(160, 120);
    preview2.resize(160, 120);

    // Slot and category start at the first each time the menu opens, but each remembered list page
    // is kept, clamped to the labels present. A category past CategoryCount counts as one label,
    // so its page becomes 0; a page of 5 in a category of 3 labels also becomes 0.
    CurrentSlot = 0;
    CurrentCategory = 0;
    for (int c = 0; c < kCategories; ++c) {
        const int labels =
            c < definition.CategoryCount() ? static_cast<int>(definition.CategoryLabels[at(c)].size()) : 1;
        if (SubPage[at(c)] < 0 || SubPage[at(c)] >= labels) SubPage[at(c)] = 0;
    }

    // The interpreter's script, read position, call depth and nine call-frame names are saved so
    // that backToMenu can resume that script once replays end.
    const auto& st = engine_.interp.state();
    saved_.currentScript = st.currentScript;
    saved_.readPos = st.readPos;
    saved_.callDepth = st.callDepth;
    for (int i = 0; i < 9; ++i)
        saved_.callNames[at(i)] = st.callStack[at(i)].script;

    engine_.run.ScreenMode = screen_mode::kRecollection;
    MenuHover = 0;
    DragSource = 0;
    PreviewCountdown = 0;
    DoubleClickCountdown = 0;
    // Cleared so the first pointer position in the menu is spoken even if it matches what was said
    // before.
    narrated_.clear();
    redrawAll();
    engine_.narrator.announce(sjisText("回想"));
}

void Recollection::freePictures() {
    for (Picture* p : {&ss_kaiso, &ss_kaiso2, &ss_kaiso_p, &dragLabel, &slotPanel, &preview1, &preview2})
        *p = Picture{};
}

void Recollection::leaveMenu() {
    freePictures();
    // Leaving does not restore the interpreter; play goes on from where the script stands.
    sceneSkipShown_ = false;
    engine_.run.ScreenMode = screen_mode::kPlay;
}

void Recollection::reset() {
    // The screen mode is switched back only while the menu is showing. Clearing ReplayOrigin keeps
    // a scene that ends later from returning here.
    if (menuOpen() && engine_.run.ScreenMode == screen_mode::kRecollection)
        engine_.run.ScreenMode = screen_mode::kPlay;
    freePictures();
    if (engine_.run.ReplayOrigin == replay_origin::kRecollection)
        engine_.run.ReplayOrigin = replay_origin::kPlay;
    sceneSkipShown_ = false;
    DragSource = 0;
    PreviewCountdown = 0;
    DoubleClickCountdown = 0;
}

// --- Replays ------------------------------------------------------------------------

// Tries the playlist's scenes from replayPosition on until one loads; a
// scene whose "k_" script is missing is passed over.
bool Recollection::playFromPosition() {
    // The playlist ends at kSlotEntries or at its first 0. Each scene that fails to load advances
    // replayPosition, so on success it points at the scene now running. For example, with [4, 7,
    // 0] from 0 and no k_ script for 4, scene 7 plays with replayPosition 1.
    for (; replayPosition < kSlotEntries && ReplayPlaylist[at(replayPosition)] != 0; ++replayPosition) {
        const std::string script = "k_" + scriptOf(ReplayPlaylist[at(replayPosition)]);
        if (!engine_.interp.loadMainScript(script)) continue;
        auto& st = engine_.interp.state();
        engine_.run.ScreenMode = screen_mode::kPlay;
        engine_.run.ReplayOrigin = replay_origin::kRecollection;
        // The replay starts at the top level of its own main script; the menu's call stack lives
        // on in saved_.
        st.callDepth = 0;
        st.currentScript = script;
        engine_.interp.resetScriptWaits();
        engine_.run.WindowShown = false;
        const bool more = replayPosition + 1 < kSlotEntries && ReplayPlaylist[at(replayPosition + 1)] != 0;
        // On the last scene of the playlist the skip offer is withdrawn; nothing here turns it on.
        if (!more) sceneSkipShown_ = false;
        engine_.diagnostics.traceNote("recollection replay " + std::to_string(replayPosition + 1) + ": " +
                                      cp932ToUtf8(script));
        // Run after ReplayOrigin and ScreenMode change, so the offered commands match the replay.
        engine_.input.UpdateCommandAvailability();
        return true;
    }
    return false;
}

void Recollection::startReplay() {
    MenuHover = 0;
    // Without a scene that can be loaded the menu stays.
    if (!playFromPosition()) sceneSkipShown_ = false;
}

void Recollection::EndRecollectionReplay() {
    engine_.sound.StopLoopSound();
    // Moves past the scene that just ended, so playFromPosition starts with the next entry.
    ++replayPosition;
    if (!playFromPosition()) backToMenu();
}

void Recollection::returnToMenu() {
    engine_.sound.StopLoopSound();
    backToMenu();
}

void Recollection::backToMenu() {
    auto& run = engine_.run;
    run.ReplayOrigin = replay_origin::kPlay;
    engine_.interp.resetScriptWaits();
    auto& st = engine_.interp.state();
    st.currentScript = saved_.currentScript;
    // Only the saved names of the call frames come back; other fields of each frame are left as
    // they are.
    engine_.interp.loadMainScript(saved_.currentScript);
    engine_.interp.jumpTo(saved_.readPos);
    st.callDepth = saved_.callDepth;
    for (int i = 0; i < 9; ++i)
        st.callStack[at(i)].script = saved_.callNames[at(i)];
    run.WindowShown = false;
    sceneSkipShown_ = false;
    engine_.diagnostics.traceNote("recollection menu again");
    // The menu is redrawn only while its pictures are still loaded; otherwise play resumes without
    // it.
    if (menuOpen()) {
        run.ScreenMode = screen_mode::kRecollection;
        redrawAll();
    }
    engine_.music.PlayMusicNumber(1);
    engine_.input.UpdateCommandAvailability();
}

// --- Preview and tick ----------------------------------------------------------------

void Recollection::StartPreview(std::string_view script) {
    const auto bytes = engine_.scripts.LoadScript(script);
    // If the script cannot be loaded, a preview already running goes on untouched.
    if (!bytes) return;
    PreviewLines.clear();
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    for (std::size_t from = 0; from < text.size();) {
        // Lines end at a NUL or a newline. Only picture and sprite lines are kept, upper-cased.
        std::size_t end = text.find_first_of(std::string_view("\0\n", 2), from);
        if (end == std::string_view::npos) end = text.size();
        std::string line = upperAscii(text.substr(from, end - from));
        from = end + 1;
        if (previewLine(line)) PreviewLines.push_back(std::move(line));
    }
    PreviewPos = 0;
    // With 2, RecollectionTick shows the first frame on the very next tick.
    PreviewCountdown = 2;
}

void Recollection::stopPreview() {
    PreviewCountdown = 0;
    Picture& window = engine_.host.windowPicture();
    window.copyFrom(engine_.pictures.nextScreen, kPreview.x, kPreview.y, kPreview.width, kPreview.height,
                    kPreview.x, kPreview.y);
    engine_.host.present(kPreview);
}

void Recollection::previewFrame() {
    const auto isGrb = [](const std::string& line) { return line.compare(1, 4, "GRB ") == 0; };
    // GRB lines are kept by previewLine but never shown; they are passed over here.
    while (PreviewPos < static_cast<int>(PreviewLines.size()) && isGrb(PreviewLines[at(PreviewPos)]))
        ++PreviewPos;
    if (PreviewPos >= static_cast<int>(PreviewLines.size())) {
        stopPreview();
        return;
    }
    const std::string line = PreviewLines[at(PreviewPos++)];
    // The text after the first character and the four-character command.
    const std::string_view rest = std::string_view(line).substr(std::min<std::size_t>(5, line.size()));
    auto& pictures = engine_.pictures;
    auto& scene = engine_.scene;
    if (line.compare(1, 4, "GRA ") == 0) {
        const std::string name = scanPictureArgs(rest, true).name;
        // Chosen by the picture name's first letter. 'A' shows a ready thumbnail whose name has
        // 'T' in its place (A012 becomes T012) when one exists, else loads the full picture as
        // background. 'B' sets sprites and 'S' fills the background with a colour. Any other
        // letter changes nothing before the scene is composed.
        switch (name.empty() ? '\0' : name[0]) {
        case 'A': {
            std::string thumb = name;
            thumb[0] = 'T';
            if (pictures.PictureExists(thumb)) {
                pictures.LoadPicture(thumb, preview1);
                PreviewThumbShown = true;
            } else {
                pictures.LoadPicture(name, pictures.bgPicture);
                PreviewThumbShown = false;
            }
            scene.positionCount = 0;
            break;
        }
        case 'B':
            scene.SetSprites(name);
            break;
        case 'S':
            pictures.bgPicture.fill(colourFromName(name));
            scene.positionCount = 0;
            PreviewThumbShown = false;
            break;
        default:
            break;
        }
    } else {
        PreviewThumbShown = false;
        scene.SetSprites(rest);
    }
    // The scene is composed and thumbnailed into preview2 on every frame, even while preview1 is
    // the one shown.
    scene.ComposeScene();
    preview2 = thumbnailOf(pictures.sceneBuffer);
    const Picture& shown = PreviewThumbShown ? preview1 : preview2;
    engine_.host.windowPicture().copyFrom(shown, 0, 0, kPreview.width, kPreview.height, kPreview.x,
                                          kPreview.y);
    engine_.host.present(kPreview);
}

void Recollection::RecollectionTick() {
    // The double-click countdown runs down even when no preview is active.
    if (DoubleClickCountdown > 0) --DoubleClickCountdown;
    if (PreviewCountdown <= 0 || !menuOpen()) return;
    // Counts 10 down to 1, so after the first frame a new one appears every ninth tick.
    if (--PreviewCountdown < 2) {
        PreviewCountdown = 10;
        previewFrame();
    }
}

} // namespace veskar
