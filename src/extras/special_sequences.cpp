// `special`: one-off screen sequences picked by a code character — a flash,
// a shake of the main window, darkened bands, the sepia fade, the end roll
// and the completion figure.

#include <algorithm>
#include <array>

#include "core/bounded_numbers.h"
#include "core/numbers.h"
#include "core/sjis.h"
#include "extras/staff_rolls.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "shell/engine.h"
#include "text/plain_text.h"

namespace veskar {

namespace {

constexpr std::uint32_t kFlashSleep = 20;
constexpr int kFlashes = 7;
constexpr std::uint32_t kShakeSleep = 50;
constexpr int kShakeDistance = 20;
constexpr int kCreditsSourceX = 64; // the column shows the credits picture from here

// The scene bits that count towards the completion figure.
struct BitRange {
    int first, last;
};
// Inclusive ranges of E; completionFigure counts the set bits across them.
constexpr std::array<BitRange, 7> kSceneBits{{
    {1, 38},
    {101, 131},
    {201, 250},
    {301, 337},
    {401, 444},
    {501, 521},
    {601, 607},
}};
// The ranges cover 38+31+50+37+44+21+7 = 228 bits, so with all of them set the figure is 100.
constexpr int kSceneBitCount = 228;

} // namespace

// Only the first character is read; '3' and '4' both run the sepia fade, other codes and empty
// text do nothing.
void StaffRolls::RunSpecial(std::string_view text) {
    if (text.empty()) return;
    switch (text[0]) {
    case '0':
        flash();
        break;
    case '1':
        shakeWindow();
        break;
    case '2':
        bands(text);
        break;
    case '3':
    case '4':
        engine_.screen.SepiaFade();
        break;
    case '5':
        endRoll();
        break;
    case '6':
        completionFigure();
        break;
    default:
        break;
    }
}

// The window is saved into fxBuffer, then white and the saved image alternate seven times at 20 ms
// each, about 280 ms; a close request ends it early.
void StaffRolls::flash() {
    Host& host = engine_.host;
    Clock& clock = engine_.clock;
    Picture& window = host.windowPicture();
    engine_.pictures.fxBuffer.copyFrom(window, 0, 0, window.width(), window.height(), 0, 0);
    for (int i = 0; i < kFlashes && !engine_.run.closeRequested(); ++i) {
        window.fill(makeColour(255, 255, 255));
        host.present();
        host.processMessages();
        clock.sleep(kFlashSleep);
        window.copyFrom(engine_.pictures.fxBuffer, 0, 0, window.width(), window.height(), 0, 0);
        host.present();
        host.processMessages();
        clock.sleep(kFlashSleep);
    }
}

// c runs 20, 18, ... 2, giving ten moves 50 ms apart; (c & 2) alternates the sign, so 20 moves up
// and 18 moves down. The window always returns to where it started.
void StaffRolls::shakeWindow() {
    Host& host = engine_.host;
    const Point origin = host.windowPosition();
    for (int c = 20; c >= 2 && !engine_.run.closeRequested(); c -= 2) {
        // The window may stand anywhere a stored Top put it.
        const std::int64_t dy = (c & 2) != 0 ? kShakeDistance : -kShakeDistance;
        host.setWindowPosition({origin.x, clampCoordinate(origin.y + dy)});
        host.processMessages();
        engine_.clock.sleep(kShakeSleep);
    }
    host.setWindowPosition(origin);
}

void StaffRolls::bands(std::string_view text) {
    // The code, one separator, then a,b,c.
    const std::string_view args = text.size() > 2 ? text.substr(2) : std::string_view{};
    // A missing field reads as 0.
    const auto field = [&](int n) {
        std::string_view rest = args;
        for (int i = 0; i < n; ++i) {
            const std::size_t comma = rest.find(',');
            if (comma == std::string_view::npos) return std::int32_t{0};
            rest = rest.substr(comma + 1);
        }
        return readScriptNumber(rest);
    };
    auto& next = engine_.pictures.nextScreen;
    // Rows outside the screen are none of its rows.
    const int a = std::clamp(field(0), 0, next.height());
    const int b = std::clamp(field(1), 0, next.height());
    // "2 100,500,8" keeps rows 100 to 499 and scales every byte of the other rows by 8/16; c = 0
    // blacks them out. If a >= b, every row is darkened.
    const std::int64_t c = field(2);
    // The rows are darkened in a copy, which then replaces nextScreen and is shown.
    Picture copy = next;
    const auto darken = [&](int y) {
        std::uint8_t* row = copy.row(y);
        for (int i = 0; i < copy.rowBytes(); ++i)
            row[i] = static_cast<std::uint8_t>((static_cast<std::int64_t>(row[i]) * c) >> 4);
    };
    for (int y = 0; y < copy.height(); ++y)
        if (y < a || y >= b) darken(y);
    next = std::move(copy);
    engine_.screen.show(next);
}

void StaffRolls::completionFigure() {
    int count = 0;
    for (const BitRange& range : kSceneBits)
        for (int n = range.first; n <= range.last; ++n)
            if (engine_.vars.E.test(n)) ++count;
    // Integer division floors the figure: 114 set bits give 50.
    const int percent = count * 100 / kSceneBitCount;
    if (engine_.fonts == nullptr) return;
    const std::string figure = std::to_string(percent);
    const PlainTextStyle style{engine_.settings.FontName, 32, false, makeColour(255, 255, 255)};
    // The figure's right edge stays at x 570 whatever its width.
    const int x = 570 - measurePlainText(*engine_.fonts, style, figure);
    drawPlainText(*engine_.fonts, style, figure, engine_.host.windowPicture(), x, 12);
    engine_.host.present();
}

Picture StaffRolls::DrawCredits(const std::vector<std::string>& credits) {
    const int n = static_cast<int>(std::min(credits.size(), kMaxCreditLines));
    // 600 blank rows come first so the credits start below the screen: 10 credits give 920 rows,
    // line i drawn at y 600 + 32i.
    Picture picture(kCreditsWidth, kScreenHeight + kCreditsPitch * n);
    if (engine_.fonts == nullptr) return picture;
    const PlainTextStyle style{sjisText("ＭＳ 明朝"), kCreditsTextHeight, false, makeColour(255, 255, 255)};
    for (int i = 0; i < n; ++i)
        drawPlainText(*engine_.fonts, style, credits[static_cast<std::size_t>(i)], picture, 0,
                      kScreenHeight + kCreditsPitch * i);
    return picture;
}

void StaffRolls::ComposeEndRollColumn(const Picture& credits, int v, Picture& column) {
    column.resize(kEndRollColumnWidth, kScreenHeight);
    column.copyFrom(credits, kCreditsSourceX, v, kEndRollColumnWidth, kScreenHeight, 0, 0);
    // Rows past the credits' end read as black.
    const int rowsInside = std::clamp(credits.height() - v, 0, kScreenHeight);
    for (int y = rowsInside; y < kScreenHeight; ++y)
        std::fill_n(column.row(y), column.rowBytes(), std::uint8_t{0});
    // Soft edges: lit pixels near the top and bottom take the row's level.
    for (int r = 0; r < kEndRollSoftRows; ++r) {
        // Row 0 and the bottom row get level 0 and the 127th rows in get 254, so the credits
        // brighten as they rise in and dim as they leave.
        const auto level = static_cast<std::uint8_t>(2 * r);
        for (const int y : {r, kScreenHeight - 1 - r}) {
            std::uint8_t* p = column.row(y);
            for (int x = 0; x < kEndRollColumnWidth; ++x, p += 3)
                if (p[0] != 0) p[0] = p[1] = p[2] = level;
        }
    }
}

void StaffRolls::endRoll() {
    std::string text;
    if (!loadDefinition("endroll", text)) return;
    const auto definition = parseEndRoll(text);
    if (!definition) {
        engine_.diagnostics.definitionProblem(describeProblem("endroll", definition.error()));
        return;
    }
    for (const auto& problem : definition->problems)
        engine_.diagnostics.definitionProblem(describeProblem("endroll", problem));

    auto& run = engine_.run;
    auto& pictures = engine_.pictures;
    // Input waits while the credits run; closing the window ends them.
    run.Busy = 1;
    run.InEffect = true;
    run.CommandsLocked = true;
    engine_.input.UpdateCommandAvailability();

    const Picture credits = DrawCredits(definition->credits);
    Picture column(kEndRollColumnWidth, kScreenHeight);
    // The part left of the column is drawn from bgPicture once; only the column is redrawn each
    // frame.
    engine_.screen.showAreaAt(pictures.bgPicture, {0, 0, kEndRollColumnX, kScreenHeight}, 0, 0);
    const int n = static_cast<int>(definition->credits.size());
    const auto period = static_cast<std::uint32_t>(definition->period);
    // v moves 2 rows a frame until the last credit has left the top: 10 credits at 30 ms take 460
    // frames, about 13.8 s.
    for (int v = 0; v < kCreditsPitch * n + kScreenHeight; v += 2) {
        // The deadline is taken before the column is composed, so drawing time counts inside the
        // period.
        const std::uint32_t deadline = engine_.clock.tickCount() + period;
        ComposeEndRollColumn(credits, v, column);
        engine_.screen.showAt(column, kEndRollColumnX, 0);
        engine_.frameTimer.WaitUntilTick(deadline);
        if (run.closeRequested()) break;
    }

    run.Busy = 0;
    run.InEffect = false;
    run.CommandsLocked = false;
    engine_.input.UpdateCommandAvailability();
}

} // namespace veskar
