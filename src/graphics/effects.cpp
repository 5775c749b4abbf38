/*
 * Plays blocking effects over the screen. effect loads the definition, reads the named section and
 * passes its steps to playEffect. playEffect shows each step, waits its time on the frame timer
 * and stops early on a close request, then shows nextScreen and returns the window to where it
 * started. efxanim blends numbered pictures (frame left, mask right) over nextScreen into
 * fxBuffer, one per period. fxBuffer and prevScreen serve as scratch and are overwritten.
 */
#include "graphics/effects.h"

#include <cstdio>

#include "core/bounded_numbers.h"
#include "core/numbers.h"
#include "core/sjis.h"
#include "graphics/kernels.h"
#include "shell/engine.h"

namespace veskar {

// A parse error is reported, and a missing section is reported as a script problem. Neither plays
// anything.
void Effects::effect(std::string_view argument) {
    auto& scripts = engine_.scripts;
    if (!scripts.LoadDefinition("effect")) return;
    const auto section = parseEffectSection(scripts.definitionText(), argument);
    if (!section) {
        engine_.diagnostics.report(cp932ToUtf8(section.error()));
        return;
    }
    if (!section->found) {
        engine_.diagnostics.scriptProblem("no such section in the effect definition", argument);
        return;
    }
    playEffect(section->steps);
}

void Effects::playEffect(const std::vector<EffectStep>& steps) {
    Host& host = engine_.host;
    auto& pictures = engine_.pictures;
    auto& screen = engine_.screen;
    engine_.frameTimer.FrameTimerStart();
    // Shakes are offsets from this one origin, not cumulative: from (100, 50), steps (8,0) then
    // (-8,0) place the window at (108, 50) and then (92, 50).
    const Point origin = host.windowPosition();
    // fxBuffer may hold anything on entry, so no negative is trusted yet.
    negativeValid_ = false;
    for (const EffectStep& step : steps) {
        switch (step.kind) {
        case EffectKind::Shake:
            // The window may stand anywhere a stored Left and Top put it.
            host.setWindowPosition({clampCoordinate(std::int64_t{origin.x} + step.value),
                                    clampCoordinate(std::int64_t{origin.y} + step.value2)});
            break;
        case EffectKind::Show:
            screen.show(pictures.nextScreen);
            break;
        case EffectKind::Fill:
            host.windowPicture().fill(static_cast<Colour>(step.value));
            host.present();
            break;
        case EffectKind::Tint:
            // prevScreen becomes a solid colour, blended with nextScreen by the tint level.
            // Writing into fxBuffer discards any cached negative.
            pictures.prevScreen.resize(kScreenWidth, kScreenHeight);
            pictures.prevScreen.fill(static_cast<Colour>(step.value));
            CrossFadeScreen(pictures.prevScreen, pictures.nextScreen, step.value2, pictures.fxBuffer);
            screen.show(pictures.fxBuffer);
            negativeValid_ = false;
            break;
        case EffectKind::Negative:
            // The negative is built once and reused by later Negative steps until a Tint
            // overwrites fxBuffer.
            if (!negativeValid_) {
                pictures.fxBuffer = pictures.nextScreen;
                for (auto& b : pictures.fxBuffer.bytes())
                    b = static_cast<std::uint8_t>(255 - b);
                negativeValid_ = true;
            }
            screen.show(pictures.fxBuffer);
            break;
        case EffectKind::Wait:
            break;
        }
        // Every step waits, including those of the Wait kind.
        engine_.frameTimer.FrameTimerWait(static_cast<std::uint32_t>(step.wait));
        if (engine_.run.closeRequested()) break;
    }
    screen.show(pictures.nextScreen);
    host.setWindowPosition(origin);
}

// Reads base, an optional period (default kEfxAnimDefaultPeriod) and up to kEfxAnimMaxFrames frame
// numbers. Without frame numbers, it plays 0 ... 99.
void Effects::efxanim(std::string_view argument) {
    auto& pictures = engine_.pictures;
    const std::string base(FieldOf(argument, 0));
    int period = kEfxAnimDefaultPeriod;
    if (const std::string_view p = FieldOf(argument, 1); !p.empty()) {
        const auto n = parseWholeInteger(p);
        if (!n || *n < 0 || *n > kMaxEffectWait) {
            engine_.diagnostics.scriptProblem("efxanim: the period is not a number of 0 ... 60000 ms",
                                              argument);
            return;
        }
        period = *n;
    }
    std::vector<int> frames;
    for (int i = 2; i < 2 + kEfxAnimMaxFrames; ++i) {
        const std::string_view f = FieldOf(argument, i);
        if (f.empty()) break;
        const auto n = parseWholeInteger(f);
        if (!n || *n < 0 || *n > 999) {
            engine_.diagnostics.scriptProblem("efxanim: a frame number is not a number of 0 ... 999",
                                              argument);
            return;
        }
        frames.push_back(*n);
    }
    if (frames.empty())
        for (int i = 0; i < kEfxAnimMaxFrames; ++i)
            frames.push_back(i);

    // A nextScreen smaller than the screen plays nothing.
    if (pictures.nextScreen.width() < kScreenWidth || pictures.nextScreen.height() < kScreenHeight) return;
    if (pictures.fxBuffer.width() != kScreenWidth || pictures.fxBuffer.height() != kScreenHeight)
        pictures.fxBuffer.resize(kScreenWidth, kScreenHeight);
    engine_.frameTimer.FrameTimerStart();
    // i advances by FrameTimerWait's return value, not by one.
    for (std::size_t i = 0; i < frames.size();) {
        char name[48];
        // The base is cut to 40 characters, so the name fits in 48 bytes; base "RAIN" and frame 7
        // give "RAIN_007".
        std::snprintf(name, sizeof name, "%.40s_%03d", base.c_str(), frames[i]);
        // The first picture that fails to load ends the animation.
        if (!pictures.LoadPicture(name, efxFrame_)) break;
        if (efxFrame_.width() < 2 * kScreenWidth || efxFrame_.height() < kScreenHeight) {
            engine_.diagnostics.report(std::string("efxanim: the picture ") + name +
                                       " is not 1600 x 600 (frame left, mask right)");
            break;
        }
        for (int r = 0; r < kScreenHeight; ++r) {
            const std::uint8_t* row = efxFrame_.row(r);
            // The mask starts 3 x kScreenWidth bytes into the row. The 300 groups cover one
            // 800-pixel row of 2400 bytes in eights.
            MaskBlendRow(pictures.nextScreen.row(r), row, row + 3 * kScreenWidth, 300,
                         pictures.fxBuffer.row(r));
        }
        engine_.screen.show(pictures.fxBuffer);
        i += engine_.frameTimer.FrameTimerWait(static_cast<std::uint32_t>(period));
        if (engine_.run.closeRequested()) break;
    }
    // Whatever ended the loop, nextScreen is shown again.
    engine_.screen.show(pictures.nextScreen);
}

} // namespace veskar
