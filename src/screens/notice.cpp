// The timed notice: a dark blue band across the middle of the window with a
// short text, faded in, held and faded out.

#include <algorithm>

#include "graphics/kernels.h"
#include "platform/clock.h"
#include "screens/screens.h"
#include "shell/engine.h"
#include "text/plain_text.h"

namespace veskar {

namespace {
// The band covers window rows 214 to 265 (214 + 52 rows), across the full width.
constexpr int kNoticeTop = 214;
constexpr int kNoticeHeight = 52;
// The first and last 8 rows of the band are weighted by their distance from the edge; inner rows
// all get one weight.
constexpr int kEdgeRows = 8;
constexpr int kTextSize = 48;
// Frame length in ms handed to FrameTimerWait; each elapsed frame moves alpha by 16.
constexpr std::uint32_t kFrame = 20;
} // namespace

void Screens::showNotice(std::string_view text, int milliseconds) {
    auto& run = engine_.run;
    engine_.narrator.announce(std::string(text));
    // Commands stay locked for the whole blocking fade and hold, and are unlocked at the end.
    run.CommandsLocked = true;
    engine_.input.UpdateCommandAvailability();

    const Picture& window = engine_.host.windowPicture();
    const int width = window.width();
    Picture shown(width, kNoticeHeight); // A: the band with its text
    shown.copyFrom(window, 0, kNoticeTop, width, kNoticeHeight, 0, 0);
    // A copy taken before anything is drawn, used to fade back to and to restore the window at the
    // end.
    const Picture under = shown; // B
    Picture mixed(width, kNoticeHeight);
    mixed.fill(makeColour(0, 64, 128)); // C
    // Row length in 8-byte groups, the count CrossFadeRow is given for every row.
    const int groups = shown.rowBytes() / 8;
    for (int y = 0; y < kNoticeHeight; ++y) {
        // For example, y = 3 or y = 48 gives fromEdge 3 and weight 60; rows 8 to 43 all get 160.
        const int fromEdge = std::min(y, kNoticeHeight - 1 - y);
        const int weight = fromEdge < kEdgeRows ? 20 * fromEdge : 160;
        CrossFadeRow(mixed.row(y), shown.row(y), weight, groups, shown.row(y));
    }
    if (engine_.fonts != nullptr) {
        PlainTextStyle style{engine_.settings.FontName, kTextSize, false, makeColour(0, 0, 0)};
        // Centres the text; the black pass is drawn 3 pixels right and 3 down from the white one,
        // as a shadow.
        const int x = (width - measurePlainText(*engine_.fonts, style, text)) / 2;
        drawPlainText(*engine_.fonts, style, text, shown, x + 3, 6);
        style.colour = makeColour(255, 255, 255);
        drawPlainText(*engine_.fonts, style, text, shown, x, 3);
    }

    // Blends the finished band over the saved strip at `alpha` into `mixed` and shows it; `mixed`
    // is only scratch by now, because the blue was already merged into `shown`.
    const auto showMix = [&](int alpha) {
        for (int y = 0; y < kNoticeHeight; ++y)
            CrossFadeRow(shown.row(y), under.row(y), alpha, groups, mixed.row(y));
        engine_.screen.showAt(mixed, 0, kNoticeTop);
    };
    auto& timer = engine_.frameTimer;
    timer.FrameTimerStart();
    for (int alpha = 0; alpha < 256 && !run.closeRequested();
         alpha += 16 * static_cast<int>(timer.FrameTimerWait(kFrame)))
        showMix(alpha);
    engine_.screen.showAt(shown, 0, kNoticeTop);
    // A close request skips the hold as well as the fades.
    if (!run.closeRequested())
        engine_.frameTimer.WaitUntilTick(engine_.clock.tickCount() +
                                         static_cast<std::uint32_t>(milliseconds));
    timer.FrameTimerStart();
    // The fade-out runs from 240 down to 0, and the saved strip is then put back in full.
    for (int alpha = 240; alpha >= 0 && !run.closeRequested();
         alpha -= 16 * static_cast<int>(timer.FrameTimerWait(kFrame)))
        showMix(alpha);
    engine_.screen.showAt(under, 0, kNoticeTop);

    run.CommandsLocked = false;
    engine_.input.UpdateCommandAvailability();
}

} // namespace veskar
