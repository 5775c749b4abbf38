// `sroll`: the staff list, white on black, scrolled one row per 30 ms period
// through a 420 x 560 window; a click ends it early only once the game has
// been cleared.

#include <algorithm>

#include "core/sjis.h"
#include "extras/staff_rolls.h"
#include "platform/host.h"
#include "script/registers.h"
#include "shell/engine.h"
#include "text/plain_text.h"

namespace veskar {

namespace {
constexpr int kViewX = 270;
constexpr int kViewY = 20;
constexpr int kViewHeight = 560;
constexpr int kEndOffset = 240; // the last view starts this many rows before the strip's end
constexpr std::uint32_t kScrollPeriod = 30;
constexpr int kClearedBit = 999;
} // namespace

void StaffRolls::StaffScroll() {
    std::string text;
    if (!loadDefinition("sroll", text)) return;
    const StaffList list = parseStaffList(text);
    for (const auto& problem : list.problems)
        engine_.diagnostics.definitionProblem(describeProblem("sroll", problem));

    auto& run = engine_.run;
    run.CommandsLocked = true;
    engine_.input.UpdateCommandAvailability();
    StaffStop = false;
    run.ScreenMode = screen_mode::kStaffRoll;

    const int lines = static_cast<int>(list.lines.size());
    Picture strip(kStaffStripWidth, kStaffRowPitch * lines);
    if (engine_.fonts != nullptr) {
        const PlainTextStyle style{sjisText("ＭＳ ゴシック"), kStaffTextHeight, false,
                                   makeColour(255, 255, 255)};
        for (int i = 0; i < lines; ++i)
            drawPlainText(*engine_.fonts, style, list.lines[static_cast<std::size_t>(i)], strip, 0,
                          kStaffRowPitch * i);
    }
    auto& pictures = engine_.pictures;
    pictures.nextScreen.fill(0);
    engine_.screen.show(pictures.nextScreen);

    // Views past the strip's end are black.
    Picture view(kStaffStripWidth, kViewHeight);
    const auto showView = [&](int v) {
        view.fill(0);
        view.copyFrom(strip, 0, v, kStaffStripWidth, kViewHeight, 0, 0);
        engine_.screen.showAt(view, kViewX, kViewY);
    };
    const int end = kStaffRowPitch * lines - kEndOffset;
    engine_.frameTimer.FrameTimerStart();
    for (int v = 0; v < end;) {
        showView(v);
        engine_.host.processMessages();
        if (StaffStop || run.QuitRequested) break;
        v += static_cast<int>(std::min<std::uint32_t>(engine_.frameTimer.FrameTimerWait(kScrollPeriod),
                                                      static_cast<std::uint32_t>(end)));
    }
    showView(end);

    engine_.music.PlayMusicNumber(0);
    run.ScreenMode = screen_mode::kPlay;
    run.CommandsLocked = false;
    engine_.input.UpdateCommandAvailability();
}

void StaffRolls::StopStaffScroll(bool force) {
    if (force || engine_.vars.E.test(kClearedBit)) StaffStop = true;
}

} // namespace veskar
