// The main loop's pass and the 55 ms timer tick.

#include <algorithm>

#include "platform/clock.h"
#include "script/registers.h"
#include "shell/engine.h"

namespace veskar {

namespace {
constexpr std::uint32_t kPassMs = 20;

// Auto mode paces the passes by its level: 1 to 16 from the player, but a
// script may write any number into S026, so the level is held to the same
// reach as the auto wait's, and the pace stays between 15 ms and 4 s.
constexpr int kAutoLevelReach = 1000;
std::uint32_t autoPassMs(int level) {
    return 4u * static_cast<std::uint32_t>(std::clamp(level, 0, kAutoLevelReach)) + 15u;
}
} // namespace

std::uint32_t Engine::AppIdle() {
    const std::uint32_t t0 = clock.tickCount();
    ++run.FrameCounter;
    if (run.ClickGuard > 0) --run.ClickGuard;

    const auto pace = [&] { return t0 + kPassMs; };
    if (run.BacklogOpen || run.ConfirmKind != 0) return pace();

    if (run.ScreenMode != screen_mode::kPlay) {
        if (run.ScreenMode == screen_mode::kMap) map.mapTick();
        if (run.ScreenMode == screen_mode::kGallery) gallery.GalleryTick();
        bgAnim.step(run.FrameCounter);
        return pace();
    }

    if (run.StartPending) {
        firstPass();
        run.StartPending = false;
        return pace();
    }
    if (run.Busy) return pace();

    random.next();
    if (run.QuitRequested) host.requestClose();

    if (options.holdSkip) run.SkipActive = true;
    if (run.SkipActive) {
        if (click_wait::releasedByModes(run.ClickWaitKind)) interp.releaseClickWait();
        run.ClickWaitKind = click_wait::kNone;
    }
    if (run.ChoiceMode != 0 || run.WaitTicks != 0 || run.ClickWaitKind != click_wait::kNone ||
        run.WaitVoice) {
        bgAnim.step(run.FrameCounter);
        return pace();
    }
    if (run.WaitPasses != 0) {
        if (run.WaitPasses > 0) --run.WaitPasses;
        bgAnim.step(run.FrameCounter);
        return pace();
    }
    if (run.TypingPasses > 0 && !interp.TextHurry && !run.SkipActive) {
        --run.TypingPasses;
        bgAnim.step(run.FrameCounter);
        return pace();
    }
    run.TypingPasses = 0;
    if (run.ScriptRunning) interp.runStep();
    if (options.positionFile) reportPosition();
    const int autoLevel = vars.S(reg::kAutoLevel);
    if (autoLevel < -kAutoLevelReach || autoLevel > kAutoLevelReach)
        diagnostics.report("an auto level beyond ±" + std::to_string(kAutoLevelReach) +
                           " was held to that range");
    if (autoLevel != 0) return t0 + autoPassMs(autoLevel);
    bgAnim.step(run.FrameCounter);
    return pace();
}

void Engine::Timer1Timer() {
    ++run.TickCounter;
    narrator.modesNow(vars.S(reg::kAutoLevel) != 0, run.SkipActive);
    music.MusicTick();
    if (movie.tick()) return;
    symbol.tick(run.TickCounter);
    if (run.ScreenMode == screen_mode::kRecollection) {
        if (!run.Busy) recollection.RecollectionTick();
        return;
    }
    if (run.BacklogOpen || run.Busy || run.ScreenMode != screen_mode::kPlay) return;
    // The in-game configuration screen covers the game: no icon, no auto page.
    if (config.simpleScreenShown()) return;
    input.UpdateCommandAvailability();
    if (run.ChoiceMode != 0 && run.ConfirmKind == 0) {
        choices.choiceTick();
        return;
    }

    const bool voicePlaying = sound.IsVoicePlaying();
    if (!voicePlaying) run.WaitVoice = false;
    if (run.WaitTicks > 0) {
        --run.WaitTicks;
        return;
    }
    music.deferredMusicTick();
    if (run.ClickWaitKind == click_wait::kNone || run.Busy || run.ScreenMode != screen_mode::kPlay) return;
    if (vars.S(reg::kAutoLevel) == 0) {
        // A page end without a wait marker shows no icon.
        if (run.ClickWaitKind != click_wait::kSilentEnd) window.AnimateClickWait();
        return;
    }
    if (run.AutoCountdown > 0) {
        --run.AutoCountdown;
        if (run.AutoCountdown == 0 && voicePlaying) run.AutoCountdown = 1;
    } else if (voicePlaying) {
        run.AutoCountdown = 1;
    }
    if (run.AutoCountdown != 0) return;
    if (click_wait::releasedByModes(run.ClickWaitKind) && run.WindowShown) interp.releaseClickWait();
    run.ClickWaitKind = click_wait::kNone;
}

} // namespace veskar
