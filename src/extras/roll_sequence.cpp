// The `roll` slide show: pictures cross-fade on the whole screen, captions
// fade in and out of their box, and WAIT holds the pace against a time base
// so that the music and the pictures stay together however long the fades
// took.

#include <algorithm>

#include "core/sjis.h"
#include "extras/staff_rolls.h"
#include "graphics/kernels.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "script/registers.h"
#include "shell/engine.h"
#include "text/plain_text.h"

namespace veskar {

namespace {
// Each fade loop passes this to FrameTimerWait and scales its weight step by the result, capped at
// 64; with step 16, a result of 3 moves v by 48.
constexpr std::uint32_t kFadePeriod = 30;
// Sleep between polls while paused or inside a WAIT.
constexpr std::uint32_t kPauseSleep = 100;

// Trailing blanks, tabs and CRs are cut from the name before it is loaded.
std::string_view trimEnd(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}
} // namespace

// Reports a script error and returns false when the name is empty or no definition of that name
// loads; otherwise copies the definition into text.
bool StaffRolls::loadDefinition(std::string_view name, std::string& text) {
    if (name.empty() || !engine_.scripts.LoadDefinition(name)) {
        engine_.diagnostics.scriptError("definition script '" + cp932ToUtf8(name) + "' not found");
        return false;
    }
    text.assign(engine_.scripts.definitionText());
    return true;
}

void StaffRolls::RunRollSequence(std::string_view name) {
    name = trimEnd(name);
    std::string text;
    if (!loadDefinition(name, text)) return;
    const RollDefinition definition = parseRollDefinition(text);
    // Problems are reported, but the steps that did parse still run.
    for (const auto& problem : definition.problems)
        engine_.diagnostics.definitionProblem(describeProblem(name, problem));

    auto& run = engine_.run;
    run.ScreenMode = screen_mode::kRoll;
    // The sequence runs inside its command: loading, saving or the title now
    // would pull the script out from under it.
    run.CommandsLocked = true;
    engine_.input.UpdateCommandAvailability();
    RollCancel = RollPause = false;
    // Every run starts from the default box (200,200)-(600,600), with 400 x 400 caption pictures
    // and centred captions, so no WIN or CENTER from an earlier roll carries over.
    RollBox = RollRect{};
    CaptionHeight = 32;
    CaptionPicture.resize(RollBox.width(), RollBox.height());
    CaptionFade.resize(RollBox.width(), RollBox.height());
    CaptionLines.clear();
    CaptionVCentre = true;
    CaptionAlign = 1;
    RollTimeBase = 0;
    timeBaseSet_ = false; // a WAIT before the first RESET, HOOK or WAIT ends at once

    // RollPause is looked at only between steps. RollCancel is checked between steps and inside
    // the loops that poll it.
    for (const RollStep& step : definition.steps) {
        runRollStep(step);
        // Window messages keep being handled every 100 ms until RollPause is cleared or a quit is
        // requested.
        while (RollPause && !run.QuitRequested) {
            engine_.host.processMessages();
            engine_.clock.sleep(kPauseSleep);
        }
        if (RollCancel || run.QuitRequested) break;
    }

    // The caption pictures are released, the play screen mode comes back and commands are unlocked
    // again.
    CaptionPicture = Picture();
    CaptionFade = Picture();
    CaptionLines.clear();
    run.ScreenMode = screen_mode::kPlay;
    run.CommandsLocked = false;
    engine_.input.UpdateCommandAvailability();
}

// Any other kind is ignored.
void StaffRolls::RollControl(int kind) {
    if (kind == 1) RollCancel = true;
    if (kind == 2) RollPause = true;
    if (kind == 3) RollPause = false;
}

void StaffRolls::runRollStep(const RollStep& step) {
    using Kind = RollStep::Kind;
    switch (step.kind) {
    case Kind::Music:
        engine_.music.PlayMusicNumber(step.number);
        break;
    case Kind::Picture:
        showRollPicture(step.text, step.number);
        break;
    case Kind::Box:
        // Only the caption pictures change size here; the screen is next redrawn at a PUT or ERA.
        RollBox = step.box;
        CaptionPicture.resize(RollBox.width(), RollBox.height());
        CaptionFade.resize(RollBox.width(), RollBox.height());
        break;
    case Kind::Put:
        putCaption(step.number);
        break;
    case Kind::Erase:
        eraseCaption(step.number);
        break;
    case Kind::Reset:
        // The next WAIT counts its deadline from this moment.
        RollTimeBase = engine_.clock.tickCount();
        timeBaseSet_ = true;
        break;
    case Kind::Wait:
        rollWait(step.number);
        break;
    case Kind::Align:
        CaptionAlign = step.align;
        CaptionVCentre = step.vcentre;
        break;
    case Kind::Text:
        if (step.newCaption) CaptionLines.clear();
        CaptionLines.push_back(step.text);
        break;
    }
}

void StaffRolls::showRollPicture(const std::string& name, int mode) {
    auto& pictures = engine_.pictures;
    Picture loaded;
    // A missing picture leaves the scene as it is; the fade still runs.
    if (pictures.LoadScriptPicture(name, loaded)) {
        // Whatever its size, the scene stays a whole screen: black past the picture.
        pictures.sceneBuffer.resize(kScreenWidth, kScreenHeight);
        pictures.sceneBuffer.copyFrom(loaded, 0, 0, loaded.width(), loaded.height(), 0, 0);
    }
    // Mode 1 blends 16 frames (v = 0, 16, ... 240) when each wait returns 1, mode 2 blends 32; any
    // other mode shows the new scene at once.
    if (mode == 1 || mode == 2) {
        const int step = mode == 1 ? 16 : 8;
        engine_.frameTimer.FrameTimerStart();
        for (int v = 0; v < 255;) {
            CrossFadeScreen(pictures.sceneBuffer, pictures.nextScreen, v, pictures.fxBuffer);
            engine_.screen.show(pictures.fxBuffer);
            // Returning here skips the lines below, so nextScreen does not take the new scene and
            // the last blended frame stays on screen.
            if (RollCancel || engine_.run.QuitRequested) return;
            v += step * static_cast<int>(
                            std::min<std::uint32_t>(engine_.frameTimer.FrameTimerWait(kFadePeriod), 64));
        }
    }
    // Later caption fades blend against nextScreen, so it must hold the scene as shown.
    pictures.nextScreen = pictures.sceneBuffer;
    engine_.screen.show(pictures.nextScreen);
}

// Builds the caption from the bare scene under the box, not from nextScreen, so an older caption
// does not show through. Each line is drawn as a black shadow 2 pixels down and right, then in
// white.
void StaffRolls::composeCaption() {
    const int w = RollBox.width(), h = RollBox.height();
    CaptionPicture.resize(w, h);
    CaptionPicture.copyFrom(engine_.pictures.sceneBuffer, RollBox.x1, RollBox.y1, w, h, 0, 0);
    // Without fonts the caption is just the scene's box.
    if (engine_.fonts == nullptr) return;
    FontSource& fonts = *engine_.fonts;
    PlainTextStyle style{sjisText("ＭＳ 明朝"), CaptionHeight, false, makeColour(0, 0, 0)};
    const int lines = static_cast<int>(std::min<std::size_t>(CaptionLines.size(), 1000));
    // With a 400-high box and 3 lines of 32: top = (400 - 96) / 2 = 152.
    const int top = CaptionVCentre ? (h - lines * CaptionHeight) / 2 : 0;
    for (int i = 0; i < lines; ++i) {
        const std::string& text = CaptionLines[static_cast<std::size_t>(i)];
        const int width = measurePlainText(fonts, style, text);
        // A 120-wide line in a 400-wide box starts at 0 when left-aligned, 140 when centred and
        // 280 when right-aligned.
        const int x = CaptionAlign == 0 ? 0 : CaptionAlign == 1 ? (w - width) / 2 : w - width;
        const int y = top + i * CaptionHeight;
        style.colour = makeColour(0, 0, 0);
        drawPlainText(fonts, style, text, CaptionPicture, x + 2, y + 2);
        style.colour = makeColour(255, 255, 255);
        drawPlainText(fonts, style, text, CaptionPicture, x, y);
    }
}

void StaffRolls::showCaptionFade(const Picture& a, int ax, int ay, int v) {
    const Picture& b = engine_.pictures.nextScreen;
    const int w = RollBox.width(), h = RollBox.height();
    // Rows hold 3 bytes a pixel, blended 8 bytes at a time: w = 400 gives 1200 bytes in 150
    // groups, while w = 401 gives 1203 bytes in 150 groups, leaving 3 bytes.
    const int groups = 3 * w / 8;
    for (int r = 0; r < h; ++r)
        CrossFadeRow(a.row(ay + r) + 3 * ax, b.row(RollBox.y1 + r) + 3 * RollBox.x1, v, groups,
                     CaptionFade.row(r));
    engine_.screen.showAt(CaptionFade, RollBox.x1, RollBox.y1);
}

void StaffRolls::putCaption(int n) {
    auto& pictures = engine_.pictures;
    const int w = RollBox.width(), h = RollBox.height();
    // n 0 puts the caption at once and n 1 fades it in first; any other n only shows nextScreen
    // again.
    if (n == 0 || n == 1) {
        composeCaption();
        if (n == 1) {
            // The bytes past the last whole group are not blended: they show the screen.
            CaptionFade.resize(w, h);
            CaptionFade.copyFrom(pictures.nextScreen, RollBox.x1, RollBox.y1, w, h, 0, 0);
            engine_.frameTimer.FrameTimerStart();
            for (int v = 0; v < 255;) {
                showCaptionFade(CaptionPicture, 0, 0, v);
                // Only a quit request ends this fade early.
                if (engine_.run.QuitRequested) break;
                v += 8 * static_cast<int>(
                             std::min<std::uint32_t>(engine_.frameTimer.FrameTimerWait(kFadePeriod), 64));
            }
        }
        // Writing the caption into nextScreen lets a later ERA fade start from it.
        pictures.nextScreen.copyFrom(CaptionPicture, 0, 0, w, h, RollBox.x1, RollBox.y1);
    }
    engine_.screen.show(pictures.nextScreen);
}

void StaffRolls::eraseCaption(int n) {
    auto& pictures = engine_.pictures;
    const int w = RollBox.width(), h = RollBox.height();
    // n 0 drops every caption at once by taking the whole scene back; n 1 fades out only the box.
    if (n == 0) {
        pictures.nextScreen = pictures.sceneBuffer;
    } else if (n == 1) {
        CaptionFade.resize(w, h);
        CaptionFade.copyFrom(pictures.nextScreen, RollBox.x1, RollBox.y1, w, h, 0, 0);
        engine_.frameTimer.FrameTimerStart();
        for (int v = 0; v < 255;) {
            showCaptionFade(pictures.sceneBuffer, RollBox.x1, RollBox.y1, v);
            if (RollCancel || engine_.run.QuitRequested) break;
            v += 8 * static_cast<int>(
                         std::min<std::uint32_t>(engine_.frameTimer.FrameTimerWait(kFadePeriod), 64));
        }
        pictures.nextScreen.copyFrom(pictures.sceneBuffer, RollBox.x1, RollBox.y1, w, h, RollBox.x1,
                                     RollBox.y1);
    }
    engine_.screen.show(pictures.nextScreen);
}

void StaffRolls::rollWait(int tenths) {
    Clock& clock = engine_.clock;
    if (timeBaseSet_) {
        // Counting from the time base takes the time spent in fades out of the wait: with a base
        // of 1000 ms and WAIT 30, the deadline is 4000, so a fade ending at 3500 leaves 500 ms to
        // sleep.
        const std::uint32_t deadline = RollTimeBase + 100u * static_cast<std::uint32_t>(tenths);
        for (;;) {
            // Taking the unsigned difference as signed keeps the comparison right when the tick
            // counter wraps.
            const auto remaining = static_cast<std::int32_t>(deadline - clock.tickCount());
            if (remaining <= 0) break;
            engine_.host.processMessages();
            const auto left = static_cast<std::int32_t>(deadline - clock.tickCount());
            if (left <= 0) break;
            // A remainder under 100 ms is slept in one piece so the wait ends on its deadline.
            if (left < static_cast<std::int32_t>(kPauseSleep)) {
                clock.sleep(static_cast<std::uint32_t>(left));
                break;
            }
            clock.sleep(kPauseSleep);
            if (RollCancel || engine_.run.QuitRequested) break;
        }
    }
    // The next base is when this wait ended, so a run of WAITs paces from step to step.
    RollTimeBase = clock.tickCount();
    timeBaseSet_ = true;
}

} // namespace veskar
