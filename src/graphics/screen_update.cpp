/*
 * Brings changes of the game screen onto the window. UpdateScreen keeps the old nextScreen as
 * prevScreen, has the scene composed into sceneBuffer and filtered, puts the message window on
 * top, and then calls RunTransition. RunTransition runs the transitions at the speed row S016
 * names and sets the run-state flags around them. The fades blend prevScreen and nextScreen step
 * by step. The show helpers present only the part of the window that lies inside the screen.
 */
#include "graphics/screen_update.h"

#include "graphics/kernels.h"
#include "graphics/pictures.h"
#include "graphics/scene.h"
#include "graphics/screen_filter.h"
#include "graphics/transitions.h"
#include "platform/host.h"
#include "script/registers.h"
#include "shell/engine.h"

namespace veskar {

namespace {
constexpr int kTwoStepRegister = 9;   // S009
constexpr int kSpeedRegister = 16;    // S016
constexpr int kCutShortRegister = 19; // S019
constexpr int kFullScreenText = 150;  // S150
// These are the modes forced for the text step, and for any transition when GMode is nonzero or
// skipping is active.
constexpr int kBlinds = 6;
constexpr int kCut = 4;
} // namespace

void ScreenUpdate::show(const Picture& picture) { engine_.host.showFrame(picture); }

void ScreenUpdate::showAt(const Picture& picture, int x, int y) {
    // A whole-screen picture at the origin goes through show, which the host may present without a
    // copy; anything else is copied into the window picture first.
    if (x == 0 && y == 0 && picture.width() == kScreenWidth && picture.height() == kScreenHeight) {
        show(picture);
        return;
    }
    engine_.host.windowPicture().copyFrom(picture, 0, 0, picture.width(), picture.height(), x, y);
    presentClipped({x, y, picture.width(), picture.height()});
}

void ScreenUpdate::showArea(const Picture& picture, const Rect& area) {
    showAreaAt(picture, area, area.x, area.y);
}

void ScreenUpdate::showAreaAt(const Picture& picture, const Rect& source, int x, int y) {
    engine_.host.windowPicture().copyFrom(picture, source.x, source.y, source.width, source.height, x, y);
    presentClipped({x, y, source.width, source.height});
}

void ScreenUpdate::presentClipped(const Rect& area) {
    // The sums use long long, so x + width cannot overflow int, and an empty clipped area presents
    // nothing. With x = -10 and width 50, columns 0 to 40 are presented.
    const long long x0 = std::max<long long>(area.x, 0), y0 = std::max<long long>(area.y, 0);
    const long long x1 = std::min<long long>(static_cast<long long>(area.x) + area.width, kScreenWidth);
    const long long y1 = std::min<long long>(static_cast<long long>(area.y) + area.height, kScreenHeight);
    if (x1 <= x0 || y1 <= y0) return;
    engine_.host.present(
        {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)});
}

void ScreenUpdate::UpdateScreen(int mode) {
    // Mode 0 returns at once, so the scene change stays unshown and bgChanged stays set.
    if (mode == 0) return;
    auto& pictures = engine_.pictures;
    auto& vars = engine_.vars;
    engine_.run.Busy = 1;
    pictures.prevScreen = pictures.nextScreen;
    engine_.scene.ComposeScene();
    engine_.scene.ApplyScreenFilter();

    // Full-screen text: the bare scene first, then the text layer with blinds.
    if (vars.S(kFullScreenText) != 0) {
        const int twoStep = vars.S(kTwoStepRegister);
        // With S009 = 1 the bare scene is shown first only when the background changed, and the
        // flag is then cleared; with S009 = 2 it is shown every time. The window layer then always
        // comes in with blinds.
        if ((twoStep == 1 && engine_.scene.bgChanged) || twoStep == 2) {
            pictures.nextScreen = pictures.sceneBuffer;
            RunTransition(mode);
            pictures.prevScreen = pictures.nextScreen;
            if (twoStep == 1) engine_.scene.bgChanged = false;
            mode = kBlinds;
        }
    }
    ComposeScreenWithWindow();
    RunTransition(mode);
}

void ScreenUpdate::ComposeScreenWithWindow() { engine_.window.ComposeScreenWithWindow(); }

void ScreenUpdate::RunTransition(int mode) {
    auto& run = engine_.run;
    auto& vars = engine_.vars;
    run.Busy = 1;
    run.InEffect = true;
    run.EffectInterrupt = 0;
    vars.S(kCutShortRegister) = 0;
    if (mode < 0) mode = 1;
    if (engine_.settings.GMode != 0 || run.SkipActive) mode = kCut;
    engine_.frameTimer.FrameTimerStart();
    const SpeedRow row = speedRow(vars.S(kSpeedRegister));

    Transitions transitions(engine_, *this, row);
    // S019 reports to the script whether the transition was cut short: it is cleared first and set
    // to 1 when run returns false.
    if (!transitions.run(mode)) vars.S(kCutShortRegister) = 1;

    // A speed set in S016 lasts for one transition only.
    vars.S(kSpeedRegister) = 0;
    if (vars.S(kFullScreenText) != 0) engine_.pictures.prevScreen = engine_.pictures.nextScreen;
    run.Busy = 0;
    run.InEffect = false;
}

void ScreenUpdate::FadeToNextScreen(int s, int p) {
    auto& run = engine_.run;
    auto& pictures = engine_.pictures;
    engine_.frameTimer.FrameTimerStart();
    run.Busy = 1;
    run.InEffect = true;
    run.EffectInterrupt = 0;
    // Each step is blended straight into the window picture, or by the host
    // into what the display shows: blending into the effect buffer and
    // showing that would copy the whole screen again.
    int level = 0;
    for (;;) {
        if (!engine_.host.showCrossFade(pictures.nextScreen, pictures.prevScreen, level)) {
            CrossFadeScreen(pictures.nextScreen, pictures.prevScreen, level, engine_.host.windowPicture());
            engine_.host.present();
        }
        if (run.EffectInterrupt != 0) break;
        // level grows by s for each period FrameTimerWait reports. With s = 24 and one period per
        // pass it runs 0, 24, ..., 240, and the next value, 264, ends the loop.
        const int next =
            level + s * static_cast<int>(engine_.frameTimer.FrameTimerWait(static_cast<std::uint32_t>(p)));
        if (next >= 257) break;
        level = next;
    }
    // The effect buffer ends holding the last step, as every whole-screen
    // fade leaves it.
    CrossFadeScreen(pictures.nextScreen, pictures.prevScreen, level, pictures.fxBuffer);
    run.Busy = 0;
    run.InEffect = false;
    show(pictures.nextScreen);
}

void ScreenUpdate::FadePreset(int kind) {
    switch (kind) {
    case 1:
        FadeToNextScreen(24, 40);
        break;
    case 3:
        FadeToNextScreen(5, 50);
        break;
    case 4:
        FadeToNextScreen(2, 50);
        break;
    default:
        FadeToNextScreen(12, 40);
        break;
    }
}

void ScreenUpdate::SepiaFade() {
    auto& run = engine_.run;
    auto& pictures = engine_.pictures;
    run.Busy = 1;
    // The sepia is applied to sceneBuffer in place, and the composed window is marked stale so
    // DrawMessageWindow builds it again.
    makeSepia(pictures.sceneBuffer);
    engine_.window.ComposedWindowValid = false;
    pictures.nextScreen = pictures.sceneBuffer;
    engine_.window.DrawMessageWindow(); // the window and its page, when shown
    engine_.frameTimer.FrameTimerStart();
    // With one 20 ms period per pass, the alpha value runs 48, 56, ..., 248, which is 26 frames.
    for (int a = 48; a < 256;) {
        CrossFadeScreen(pictures.nextScreen, pictures.prevScreen, a, pictures.fxBuffer);
        show(pictures.fxBuffer);
        a += 8 * static_cast<int>(engine_.frameTimer.FrameTimerWait(20));
    }
    show(pictures.nextScreen);
    run.Busy = 0;
}

void ScreenUpdate::wipeset(std::string_view name) {
    engine_.pictures.LoadScriptPicture(name, engine_.pictures.wipeMask);
}

void ScreenUpdate::fix() {
    auto& pictures = engine_.pictures;
    const Picture& window = engine_.host.windowPicture();
    // The shown window becomes the scene: it is copied into sceneBuffer, the overlay opacity
    // register is zeroed, and nextScreen takes the new scene.
    pictures.sceneBuffer.copyFrom(window, 0, 0, 800, 600, 0, 0);
    engine_.window.ComposedWindowValid = false;
    engine_.vars.S(reg::kOverlayOpacity) = 0;
    pictures.nextScreen = pictures.sceneBuffer;
}

} // namespace veskar
