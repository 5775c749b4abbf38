#include "save/slot_file.h"

#include <algorithm>
#include <cstdio>

#include "core/serializer.h"
#include "save/slot_layout.h"
#include "script/registers.h"
#include "shell/engine.h"

namespace veskar {

namespace {

// Each block below is one code path for both directions.

void syncBanks(Serializer& s, Variables& vars) {
    s.seek(slot::kBankF);
    s.syncBytes(vars.F.bytes());
    s.skip(slot::kReservedSize);
    for (int i = 0; i < static_cast<int>(slot::kBankVCount); ++i)
        s.syncInt32(vars.V(i));
    for (int i = 0; i < static_cast<int>(slot::kBankSCount); ++i)
        s.syncInt32(vars.S(i));
    s.syncBytes(std::span(vars.readMarks.bytes()).first(slot::kReadMarksSize));
    s.syncBytes(vars.T.bytes());
}

// The interpreter record: the interpreter's position and waits, with the
// run-state, page and scene words that belong with it. When loading, the
// position to resume from is kept aside in `resume`.
void syncInterpreterRecord(Serializer& s, Engine& engine, ResumePoint& resume) {
    auto& st = engine.interp.state();
    auto& run = engine.run;
    auto& page = engine.layout.state();
    s.seek(slot::kInterpreterRecord);
    s.syncInt(st.callDepth);
    for (auto& entry : st.callStack)
        s.syncInt32(entry.returnOffset);
    s.syncFlag(run.WindowShown);
    s.syncInt(run.WaitTicks);
    s.syncInt(st.charDelay);
    s.syncInt(run.ClickWaitKind);
    // The map and the recollection menu are not saved: their own state is not
    // in the file, so a game resumes in play. A file made with the message
    // window hidden or during the page recall resumes in play as well: the
    // hidden screen and the recalled pages belong to the game running now.
    const auto notKept = [](int mode) {
        return mode == screen_mode::kMap || mode == screen_mode::kRecollection;
    };
    int screenMode = s.isSaving() && notKept(run.ScreenMode) ? screen_mode::kPlay : run.ScreenMode;
    s.syncInt(screenMode);
    if (s.isLoading()) screenMode = screen_mode::kPlay; // the file was checked to hold a mode that gives way
    run.ScreenMode = screenMode;
    s.syncFlag(engine.scene.holdDisplay);
    s.syncFlag(engine.scene.bgChanged);
    s.syncInt(page.textColumn);
    s.syncInt(page.textRow);
    s.syncInt(page.wideSpacing);
    s.syncInt(page.textColorIndex);
    s.syncInt(engine.backlog.LogLineCount);
    s.syncInt(engine.backlog.LogWritePos);
    s.syncFlag(resume.scriptRunning);
    s.syncFlag(resume.needLine);
    s.syncInt32(st.lineStart);
    s.syncInt32(resume.readPos);
    s.syncInt32(st.scriptSize);
    s.syncInt32(st.linePos);
    s.syncInt32(engine.vars.S(reg::kFullScreenText));
    s.syncInt32(engine.backlog.PageCounter);
    s.skip(4);
    s.syncFlag(page.pageEmpty);
    s.skip((slot::kInterpreterWords - 33) * 4);
}

void syncBacklog(Serializer& s, Backlog& backlog) {
    constexpr std::size_t kStored = slot::kBacklogLines * slot::kBacklogLineSize;
    s.seek(slot::kBacklog);
    s.syncBytes(std::span(backlog.BacklogLog).first(kStored));
    if (s.isLoading()) {
        // The file keeps 200 records; a line begun after 200 completed ones is
        // not among them. It starts again empty rather than show the text of
        // the game that was running before the load.
        std::fill(backlog.BacklogLog.begin() + kStored, backlog.BacklogLog.end(), std::uint8_t{0});
        backlog.LogWritePos = std::min(backlog.LogWritePos, static_cast<int>(kStored));
    }
}

void syncNames(Serializer& s, Engine& engine) {
    auto& st = engine.interp.state();
    auto& scene = engine.scene;
    s.seek(slot::kLineBuffer);
    s.syncBytes(st.lineBuffer);
    s.seek(slot::kNamesRecord);
    for (auto& entry : st.callStack)
        s.syncString(entry.script, slot::kNameSize);
    s.syncString(st.currentScript, slot::kNameSize);
    s.syncString(st.loadedScript, slot::kNameSize);
    s.syncString(scene.bgName, slot::kNameSize);
    s.syncString(scene.spriteList, slot::kSpriteListSize);
    s.syncString(scene.overlayName, slot::kNameSize);
    s.syncString(engine.recollection.state.recollectionStart, slot::kNameSize);
    s.syncString(engine.sound.state.LoopSoundName, slot::kNameSize);
    s.syncString(engine.sound.state.LastVoiceName, slot::kNameSize);
    // Only the first bytes of the name plate's text fit.
    s.syncString(st.nameplateText, slot::kNameplateSize);
    s.seek(slot::kStringTable);
    for (auto& text : st.stringTable)
        s.syncString(text, slot::kStringSlotSize);
}

void syncPageGrids(Serializer& s, TextLayout::State& page) {
    s.seek(slot::kPageGrid);
    for (auto& row : page.pageGrid)
        s.syncBytes(row);
    for (auto& row : page.secondGrid)
        s.syncBytes(row);
}

// The page history, field by field across its 50 slots.
static_assert(slot::kHistoryPages == kHistoryPages && slot::kHistoryTextSize == kHistoryTextBytes &&
              slot::kHistoryPictureSize == kHistoryPicturesMax + 1 &&
              slot::kHistoryVoiceSize == kHistoryVoicesMax + 1);
void syncPageHistory(Serializer& s, Backlog& backlog) {
    auto& pages = backlog.PageHistory;
    s.seek(slot::kPageHistory);
    for (auto& page : pages)
        s.syncBytes(page.text);
    s.seek(slot::kHistoryOverlayOpacity);
    for (auto& page : pages)
        s.syncInt32(page.overlayOpacity);
    s.seek(slot::kHistorySlotX);
    for (auto& page : pages)
        for (auto& x : page.slotX)
            s.syncInt32(x);
    s.seek(slot::kHistorySlotY);
    for (auto& page : pages)
        for (auto& y : page.slotY)
            s.syncInt32(y);
    s.seek(slot::kHistoryPictures);
    for (auto& page : pages)
        s.syncString(page.pictures, slot::kHistoryPictureSize);
    s.seek(slot::kHistoryVoices);
    for (auto& page : pages)
        s.syncString(page.voices, slot::kHistoryVoiceSize);
    s.seek(slot::kHistoryFullScreen);
    for (auto& page : pages)
        s.syncInt32(page.fullScreenText);
}

// The thumbnail is written only: a load never reads it back.
void writeThumbnail(Serializer& s, const Picture& screen) {
    s.seek(slot::kThumbnail);
    if (s.isLoading()) return;
    Picture small = thumbnailOf(screen);
    s.syncBytes(small.bytes());
}

void syncSlotFile(Serializer& s, Engine& engine, ResumePoint& resume) {
    syncBanks(s, engine.vars);
    syncInterpreterRecord(s, engine, resume);
    syncBacklog(s, engine.backlog);
    syncNames(s, engine);
    syncPageGrids(s, engine.layout.state());
    syncPageHistory(s, engine.backlog);
    writeThumbnail(s, engine.pictures.sceneBuffer);
}

} // namespace

Picture thumbnailOf(const Picture& screen) {
    constexpr int w = static_cast<int>(slot::kThumbnailWidth), h = static_cast<int>(slot::kThumbnailHeight);
    Picture small(w, h);
    if (screen.empty()) return small;
    // Plain point sampling, as a stretch without smoothing does.
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* from = screen.row(y * screen.height() / h);
        std::uint8_t* to = small.row(y);
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = from + static_cast<std::ptrdiff_t>(x * screen.width() / w) * 3;
            to[x * 3] = p[0];
            to[x * 3 + 1] = p[1];
            to[x * 3 + 2] = p[2];
        }
    }
    return small;
}

Picture readSlotThumbnail(std::span<const std::uint8_t> bytes) {
    Picture small(static_cast<int>(slot::kThumbnailWidth), static_cast<int>(slot::kThumbnailHeight));
    if (bytes.size() != slot::kFileSize) return Picture();
    std::copy(bytes.begin() + slot::kThumbnail, bytes.end(), small.bytes().begin());
    return small;
}

std::string slotHeaderText(const std::tm& t, std::string_view title) {
    char date[96];
    std::snprintf(date, sizeof date, "%04d/%02d/%02d %02d:%02d:%02d  ", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return std::string(date) + std::string(title);
}

std::vector<std::uint8_t> writeSlotFile(Engine& engine, std::string_view headerText) {
    std::vector<std::uint8_t> bytes(slot::kFileSize);
    Serializer s = Serializer::saving(bytes);
    std::string header(headerText);
    s.syncString(header, slot::kHeaderTextSize);
    s.skip(slot::kHeaderSize - slot::kHeaderTextSize); // two zeros and no comment yet

    const auto& st = engine.interp.state();
    ResumePoint resume{st.readPos, st.needLine, engine.run.ScriptRunning};
    // While a choice is shown the game resumes at the line that shows it.
    if (engine.run.ChoiceMode != 0) {
        const std::int32_t backto = engine.vars.S(reg::kBacktoPoint);
        resume.readPos = backto != 0 ? backto : st.lineStart;
    } else if (engine.run.ScreenMode == screen_mode::kMap) {
        // The `map` line shows the map again.
        resume.readPos = st.lineStart;
        resume.needLine = true;
    }
    syncSlotFile(s, engine, resume);
    return bytes;
}

std::expected<ResumePoint, std::string> readSlotFile(std::span<const std::uint8_t> bytes, Engine& engine) {
    if (bytes.size() != slot::kFileSize)
        return std::unexpected("a slot file holds " + std::to_string(slot::kFileSize) + " bytes, this one " +
                               std::to_string(bytes.size()));
    Serializer s = Serializer::loading(bytes);
    ResumePoint resume;
    syncSlotFile(s, engine, resume);
    if (!s.ok()) return std::unexpected(std::string("the slot file's layout does not fit its size"));
    return resume;
}

bool resumeSavedGame(Engine& engine, const ResumePoint& resume) {
    auto& st = engine.interp.state();
    const std::int32_t backto = engine.vars.S(reg::kBacktoPoint);
    if (!engine.interp.loadMainScript(st.loadedScript)) return false;
    engine.vars.S(reg::kBacktoPoint) = backto;
    engine.scene.rebuild();
    engine.screen.UpdateScreen(10);
    st.readPos = resume.readPos;
    st.needLine = resume.needLine;
    engine.run.ScriptRunning = resume.scriptRunning;
    return true;
}

} // namespace veskar
