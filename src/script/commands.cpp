/*
 * Carries out command lines the interpreter has already matched. runCommand looks up the command's
 * row in kCommandTable, builds a CommandCall whose argument text starts at that row's offset, and
 * calls the row's handler through its member-function pointer. Each handler passes the arguments
 * to an engine subsystem reached through engine_ and returns a Flow (GoOn, EndStep or the row's
 * own result), which tells the interpreter how to go on. Handlers that give control to the player,
 * such as choices, the save/load list, the map, the viewer and name entry, first stop skip and
 * auto mode. The handlers read and change the engine's run state, settings and variables in place.
 */
#include "script/commands.h"

#include <algorithm>

#include "core/bounded_numbers.h"
#include "core/numbers.h"
#include "core/sjis.h"
#include "script/registers.h"
#include "shell/activities.h"
#include "shell/engine.h"
#include "shell/name_entry.h"

namespace veskar {

namespace {
// Gives the text from offset onward, or empty text when offset is at or past the end, so that a
// short argument string never reaches substr with an offset past its end.
std::string_view from(std::string_view text, std::size_t offset) {
    return offset < text.size() ? text.substr(offset) : std::string_view{};
}
} // namespace

Flow Commands::runCommand(int index, std::string_view line) {
    // An index outside the table calls no handler and is answered with GoOn, as a line that does
    // nothing.
    if (index < 0 || index >= kCommandCount) return Flow::GoOn;
    const CommandRow& row = kCommandTable[static_cast<std::size_t>(index)];
    // commandArgs cuts the arguments at the row's offset (two bytes later for the q form of anim)
    // and gives empty text when the line is shorter than that offset.
    const CommandCall call{line, commandArgs(index, line), row};
    return (this->*row.handler)(call);
}

// True only while skip mode is running and the EFX_CUT setting is nonzero; shake and effect then
// return at once without playing.
bool Commands::effectCut() const { return engine_.run.SkipActive && engine_.settings.EFX_CUT != 0; }

// `chgprm` is kept for the games that write it; it changes nothing.
Flow Commands::accepted(const CommandCall& call) { return call.row.result; }

// The selection tree waits for the player as a choice does.
Flow Commands::seltree(const CommandCall& call) {
    // seltree, select, clickmap, map and setname pass false here, while the save/load list, viewer
    // and breakSkip pass true.
    engine_.input.StopSkipAndAuto(false);
    // The tree's number is the decimal number at the start of the arguments.
    engine_.tree.runSeltree(readScriptNumber(call.args));
    return Flow::EndStep;
}

// The save/load list; a game loaded there resumes at its own position.
Flow Commands::load(const CommandCall&) {
    engine_.input.StopSkipAndAuto(true);
    // load passes 0 and save passes 1; otherwise the two handlers are the same.
    engine_.saves.openSaveLoadList(0);
    return Flow::EndStep;
}

Flow Commands::save(const CommandCall&) {
    engine_.input.StopSkipAndAuto(true);
    engine_.saves.openSaveLoadList(1);
    return Flow::EndStep;
}

Flow Commands::map(const CommandCall&) {
    // The map is started before skip and auto mode are stopped, the reverse of the order the other
    // handlers use.
    engine_.map.startMap();
    engine_.input.StopSkipAndAuto(false);
    return Flow::EndStep;
}

Flow Commands::viewer(const CommandCall& call) {
    engine_.input.StopSkipAndAuto(true);
    std::string_view name = call.args;
    // Trailing blanks, tabs and a carriage return are trimmed so they do not become part of the
    // gallery name; leading blanks are kept.
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '\r'))
        name.remove_suffix(1);
    engine_.gallery.OpenGallery(name);
    return Flow::EndStep;
}

// --- Pictures and the window ------------------------------------------------

Flow Commands::gra(const CommandCall& call) {
    engine_.scene.gra(call.args);
    // gra is the only picture command whose result passes through the interrupt check; the other
    // picture commands return GoOn directly.
    return afterInterruptibleEffect(Flow::GoOn);
}

// EffectInterrupt 0 leaves result as it is, 1 turns it into EndStep, and 2 asks whether to quit
// and then ends the step; the value is always reset to 0 before returning, so the next effect
// starts clear.
Flow Commands::afterInterruptibleEffect(Flow result) {
    auto& run = engine_.run;
    if (run.EffectInterrupt == 1) {
        result = Flow::EndStep;
    } else if (run.EffectInterrupt == 2) {
        // The window was closed during the effect: ask again, keeping the
        // picture the question covers.
        Host& host = engine_.host;
        // The window picture is copied before the question is drawn over it and written back
        // afterwards.
        const Picture spare = host.windowPicture();
        // ScriptRunning is false only while the question is shown, and it is set again afterwards
        // whatever the answer.
        run.ScriptRunning = false;
        // A yes answer only sets QuitRequested; the step still ends normally here.
        if (engine_.askToQuit()) run.QuitRequested = true;
        host.windowPicture() = spare;
        host.present();
        run.ScriptRunning = true;
        result = Flow::EndStep;
    }
    run.EffectInterrupt = 0;
    return result;
}

Flow Commands::grb(const CommandCall& call) {
    engine_.scene.grb(call.args);
    return Flow::GoOn;
}

Flow Commands::bg(const CommandCall& call) {
    engine_.scene.bg(call.args);
    return Flow::GoOn;
}

Flow Commands::clrb(const CommandCall& call) {
    engine_.scene.clrb(call.args);
    return Flow::GoOn;
}

Flow Commands::spr(const CommandCall& call) {
    engine_.scene.spr(call.args);
    return Flow::GoOn;
}

Flow Commands::partsload(const CommandCall& call) {
    engine_.scene.partsload(call.args);
    return Flow::GoOn;
}

Flow Commands::ptset(const CommandCall& call) {
    engine_.scene.ptset(call.args);
    return Flow::GoOn;
}

Flow Commands::direct(const CommandCall& call) {
    engine_.scene.direct(call.args);
    return Flow::GoOn;
}

Flow Commands::ovr(const CommandCall& call) {
    engine_.scene.ovr(call.args);
    // ovr is the one picture command that also marks the message window as not shown, and it ends
    // the step.
    engine_.run.WindowShown = false;
    return Flow::EndStep;
}

Flow Commands::fix(const CommandCall&) {
    engine_.screen.fix();
    return Flow::GoOn;
}

Flow Commands::wipeset(const CommandCall& call) {
    engine_.screen.wipeset(call.args);
    return Flow::EndStep;
}

Flow Commands::twSet(const CommandCall& call) {
    engine_.window.SetWindowState(readScriptNumber(call.args));
    return Flow::GoOn;
}

Flow Commands::winOpen(const CommandCall&) {
    engine_.window.OpenMessageWindow();
    return Flow::GoOn;
}

Flow Commands::winClose(const CommandCall&) {
    // The full-screen text mode keeps its text layer.
    if (!engine_.layout.fullScreenText()) engine_.window.CloseMessageWindow();
    return Flow::GoOn;
}

Flow Commands::mode(const CommandCall& call) {
    engine_.window.SetTextMode(readScriptNumber(call.args));
    // After the text mode changes, the interpreter is asked for a line (as select and clickmap
    // also do), and the step ends.
    engine_.interp.requestLine();
    return Flow::EndStep;
}

Flow Commands::shake(const CommandCall& call) {
    if (effectCut()) return Flow::EndStep;
    const std::string_view line = call.line;
    // The mode is the first argument. Example: "shake 2,40,30" gives mode 2, amplitude 40 and 30
    // ms frames; without commas the defaults 20 and 50 ms stay.
    const std::int32_t mode = readScriptNumber(call.args);
    std::int32_t amplitude = 20;
    std::int32_t frameMs = 50;
    // Only the first 50 bytes of the whole line are searched for the two commas; each number is
    // read from just after its comma.
    const std::string_view head = line.substr(0, std::min<std::size_t>(line.size(), 50));
    const std::size_t comma1 = head.find(',');
    if (comma1 != std::string_view::npos) {
        amplitude = readScriptNumber(line.substr(comma1 + 1));
        const std::size_t comma2 = head.find(',', comma1 + 1);
        if (comma2 != std::string_view::npos) frameMs = readScriptNumber(line.substr(comma2 + 1));
    }
    // Bounds that keep a mistyped number from holding the game for hours.
    amplitude = std::clamp(amplitude, 0, 2000);
    // Both values are clamped to 0..2000; an amplitude of 0 skips the loop, and the window still
    // goes back to its origin.
    frameMs = std::clamp(frameMs, 0, 2000);

    Host& host = engine_.host;
    const Point origin = host.windowPosition();
    // The window may stand anywhere a stored Left and Top put it.
    const auto moved = [&](std::int64_t dx, std::int64_t dy) {
        // The offset is added in 64 bits and passed through clampCoordinate, so a large origin
        // plus d does not overflow.
        return Point{clampCoordinate(origin.x + dx), clampCoordinate(origin.y + dy)};
    };
    // The timer is started before the first move, so the first wait is measured from here.
    engine_.frameTimer.FrameTimerStart();
    // d falls by 2 for each frame waited, and (d & 2) flips with each step of 2. Example:
    // amplitude 20 at one frame per pass gives offsets -20, +18, -16, ... , +2, then the loop ends
    // after ten frames. If several frames pass at once, the direction can repeat.
    for (std::int32_t d = amplitude; d > 0;) {
        const bool up = (d & 2) != 0;
        switch (mode) {
        case 0:
            host.setWindowPosition(moved(0, up ? d : -d));
            break;
        case 1:
            host.setWindowPosition(moved(up ? d : -d, 0));
            break;
        case 2: {
            static constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
            static constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
            // The low three bits of a random number pick one of the eight compass steps, and the
            // step is scaled by d.
            const int r = engine_.random.next() & 7;
            host.setWindowPosition(moved(kDx[r] * d, kDy[r] * d));
            break;
        }
        // Any other mode waits the same frames without moving the window.
        default:
            break; // no movement, but the same time
        }
        // A close answered OK ends the shake before another frame is waited out.
        host.processMessages();
        if (engine_.run.closeRequested()) break;
        // The number of frames that have passed decides how much d shrinks, so a late frame
        // shortens the shake rather than stretching it.
        const std::uint32_t frames = engine_.frameTimer.FrameTimerWait(static_cast<std::uint32_t>(frameMs));
        d -= 2 * static_cast<std::int32_t>(frames);
    }
    // The window is put back at its origin on every exit from the loop, including a break on
    // close.
    host.setWindowPosition(origin);
    return Flow::EndStep;
}

// --- Effects ---------------------------------------------------------------

Flow Commands::effect(const CommandCall& call) {
    // Under effectCut the effect is not played, but the row's result is still returned, so the
    // flow is the same as when it plays.
    if (effectCut()) return call.row.result;
    engine_.effects.effect(call.args);
    return call.row.result;
}

Flow Commands::bgAnim(const CommandCall& call) {
    engine_.bgAnim.bg_anim(call.args);
    return call.row.result;
}

Flow Commands::manpu(const CommandCall& call) {
    engine_.symbol.manpu(call.args);
    return call.row.result;
}

Flow Commands::sprmv(const CommandCall& call) {
    engine_.spriteMoves.sprmv(call.args);
    return call.row.result;
}

// The keyword starts after the line's first byte, so byte 5 is the byte after "anim".
Flow Commands::anim(const CommandCall& call) {
    // "animq" is the doubled form.
    if (call.line.size() > 5 && call.line[5] == 'q')
        engine_.animations.PlayAnimationDoubled(call.args);
    else
        engine_.animations.PlayAnimation(call.args);
    return call.row.result;
}

Flow Commands::objects(const CommandCall& call) {
    engine_.objects.RunObjectCommand(call.args);
    return call.row.result;
}

Flow Commands::scroll(const CommandCall& call) {
    engine_.objects.ScrollPicture(call.args);
    return call.row.result;
}

Flow Commands::efxanim(const CommandCall& call) {
    engine_.effects.efxanim(call.args);
    return call.row.result;
}

// --- Sound and movies ---------------------------------------------------------

Flow Commands::music(const CommandCall& call) {
    // The track is the decimal number at the start of the arguments.
    engine_.music.PlayMusicNumber(readScriptNumber(call.args));
    return Flow::GoOn;
}

Flow Commands::se(const CommandCall& call) {
    engine_.sound.se(call.args);
    return Flow::GoOn;
}

Flow Commands::seloop(const CommandCall& call) {
    engine_.sound.seloop(call.args);
    return Flow::GoOn;
}

Flow Commands::seoff(const CommandCall&) {
    engine_.sound.seoff();
    return Flow::GoOn;
}

Flow Commands::movie(const CommandCall& call) {
    engine_.movie.PlayMovie(call.args);
    return Flow::GoOn;
}

// --- Script flow and variables ----------------------------------------------

Flow Commands::go(const CommandCall& call) {
    engine_.interp.gotoLabel(call.args);
    return Flow::GoOn;
}

Flow Commands::calc(const CommandCall& call) {
    engine_.vars.runAssignment(call.args);
    return Flow::GoOn;
}

Flow Commands::backto(const CommandCall&) {
    // Stores the start of the current line in the kBacktoPoint register.
    engine_.vars.S(reg::kBacktoPoint) = engine_.interp.state().lineStart;
    return Flow::GoOn;
}

Flow Commands::select(const CommandCall&) {
    engine_.input.StopSkipAndAuto(false);
    // The interpreter is asked for a line before the choice runs; clickmap uses the same order.
    engine_.interp.requestLine();
    engine_.choices.runSelect();
    return Flow::EndStep;
}

Flow Commands::clickmap(const CommandCall& call) {
    engine_.input.StopSkipAndAuto(false);
    engine_.interp.requestLine();
    engine_.choices.runClickmap(call.args);
    return Flow::EndStep;
}

Flow Commands::waitVoiceEnd(const CommandCall&) {
    // The voice wait is set only when wave output exists; without it the step just ends.
    if (engine_.run.HasWaveOut) engine_.run.WaitVoice = true;
    return Flow::EndStep;
}

Flow Commands::sleep(const CommandCall& call) {
    // Skip mode or a nonzero auto level makes sleep do nothing and go straight on.
    if (engine_.run.SkipActive || engine_.vars.S(reg::kAutoLevel) != 0) return Flow::GoOn;
    // Milliseconds become 30 ms passes: 100 gives 3. Any value under 30 gives 0, which is stored
    // as -1.
    const std::int32_t passes = readScriptNumber(call.args) / 30;
    engine_.run.WaitPasses = passes == 0 ? -1 : passes;
    return Flow::EndStep;
}

Flow Commands::breakSkip(const CommandCall&) {
    // Skip is stopped first, and then skip and auto mode are stopped with true.
    engine_.input.StopSkip();
    engine_.input.StopSkipAndAuto(true);
    return Flow::EndStep;
}

Flow Commands::exitgame(const CommandCall&) {
    engine_.run.QuitRequested = true;
    // Besides setting QuitRequested, the host is asked to close its window.
    engine_.host.requestClose();
    return Flow::EndStep;
}

Flow Commands::endReplay(const CommandCall&) {
    endSceneReplay();
    return Flow::EndStep;
}

Flow Commands::gameinit(const CommandCall&) {
    engine_.vars.clearGameState();
    engine_.spriteMoves.init();
    return Flow::GoOn;
}

Flow Commands::gameclr(const CommandCall&) {
    // The clear counter in the settings store is raised and copied into a register, E flag 999 is
    // set, and the global data is then saved, so the count and the flag go out together.
    const int count = incrementClearCounter(engine_.settingsStore);
    engine_.vars.S(reg::kClearCount) = count;
    engine_.vars.E.set(999);
    saveGlobalData();
    return Flow::GoOn;
}

Flow Commands::mark(const CommandCall& call) {
    const std::int32_t n = readScriptNumber(call.args);
    // Mark numbers outside 0..80000 are ignored.
    if (n < 0 || n > 80000) return Flow::GoOn;
    auto& vars = engine_.vars;
    // A line already marked as read only sets alreadyRead; nothing else changes.
    if (vars.readMarks.test(n)) {
        engine_.interp.alreadyRead = true;
        return Flow::GoOn;
    }
    // When the Seen setting is zero, a newly set mark leaves alreadyRead and skip mode as they
    // are.
    vars.readMarks.set(n);
    if (engine_.settings.Seen != 0) {
        engine_.interp.alreadyRead = false;
        engine_.run.SkipActive = false;
        vars.S(reg::kQuickSkipLit) = 0;
        DrawQuickBar();
    }
    return Flow::GoOn;
}

Flow Commands::string(const CommandCall& call) {
    std::size_t consumed = 0;
    const std::int32_t slot = readScriptNumber(call.args, &consumed);
    // consumed is 0 when no number could be read; only a single slot 0..9 is accepted, and
    // anything else is reported and the line is ignored.
    if (consumed == 0 || slot < 0 || slot > 9) {
        engine_.diagnostics.scriptProblem(
            "string slot " + std::to_string(slot) + " is not 0-9; the line is ignored", call.line);
        return Flow::GoOn;
    }
    // The text follows the slot digit and its comma.
    const std::string_view text = from(call.args, 2);
    // Example: "string 3,abc" stores "abc" in slot 3. Text longer than kStringSlotMax is cut and
    // reported, and the cut text is still stored.
    std::string kept = cutText(text, kStringSlotMax);
    if (kept.size() < text.size())
        engine_.diagnostics.scriptProblem("string slot " + std::to_string(slot) + " holds " +
                                              std::to_string(kStringSlotMax) + " bytes; the text is cut",
                                          call.line);
    engine_.interp.setStringSlot(slot, std::move(kept));
    return Flow::GoOn;
}

Flow Commands::title(const CommandCall& call) {
    // The title follows the same length limit as a string slot and is stored in kTitleSlot.
    std::string kept = cutText(call.args, kStringSlotMax);
    if (kept.size() < call.args.size())
        engine_.diagnostics.scriptProblem(
            "a title holds " + std::to_string(kStringSlotMax) + " bytes; the text is cut", call.line);
    engine_.interp.setStringSlot(kTitleSlot, std::move(kept));
    return Flow::GoOn;
}

Flow Commands::setname(const CommandCall&) {
    auto& run = engine_.run;
    // Busy is raised for as long as name entry runs and lowered once it returns.
    ++run.Busy;
    engine_.input.StopSkipAndAuto(false);
    showNameEntry();
    // The register gets 1 if names were changed and 0 otherwise.
    engine_.vars.S(reg::kNamesChanged) = engine_.namesChanged() ? 1 : 0;
    --run.Busy;
    return Flow::EndStep;
}

Flow Commands::rec(const CommandCall&) {
    auto& vars = engine_.vars;
    // The F flags and V variables are cleared before the recollection start is recorded for the
    // loaded script.
    vars.F.clearAll();
    vars.clearV();
    recordRecollectionStart(engine_.interp.state().loadedScript);
    // A state of 2 is left as it is; any other state becomes 1, with the step reset to 0.
    if (vars.S(reg::kRecollectionState) != 2) {
        vars.S(reg::kRecollectionState) = 1;
        vars.S(reg::kRecollectionStep) = 0;
    }
    vars.S(reg::kRecollectionMark) = 0;
    return Flow::GoOn;
}

Flow Commands::kaisou(const CommandCall&) {
    engine_.recollection.OpenRecollection();
    return Flow::EndStep;
}

Flow Commands::cv(const CommandCall& call) {
    // The backlog names the voice that was chosen.
    std::string entry = "@";
    // The voice name that sound.cv returns goes into the backlog after an "@", and the log entry
    // is then closed.
    entry += engine_.sound.cv(call.args);
    engine_.backlog.append(entry);
    engine_.interp.closeLogEntry();
    return Flow::GoOn;
}

Flow Commands::cgfull(const CommandCall&) {
    markGallerySeen();
    return Flow::EndStep;
}

void Commands::showNameEntry() { NameEntry(engine_).run(); }

// `end` at call depth 0, `exit` and `vend`: a replayed scene returns to the
// screen that replayed it; in normal play there is nothing to return to.
void Commands::endSceneReplay() {
    // Only the gallery and recollection origins have a screen to return to; any other origin does
    // nothing.
    switch (engine_.run.ReplayOrigin) {
    case replay_origin::kGallery:
        engine_.gallery.EndGalleryReplay();
        break;
    case replay_origin::kRecollection:
        engine_.recollection.EndRecollectionReplay();
        break;
    default:
        break;
    }
}

// --- What the commands ask of other subsystems ---------------------------------
void Commands::saveGlobalData() { engine_.saves.saveGlobals(false); }
// DrawQuickBar is always called with 1 here.
void Commands::DrawQuickBar() { engine_.quickBar.DrawQuickBar(1); }
void Commands::markGallerySeen() { engine_.gallery.markAllPicturesSeen(); }
void Commands::recordRecollectionStart(std::string_view script) { engine_.recollection.recordStart(script); }

} // namespace veskar
