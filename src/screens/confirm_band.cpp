// The yes/no band drawn over the game screen (rows 150-237), its hover
// highlight and the answer.

#include <algorithm>

#include "core/sjis.h"
#include "platform/clock.h"
#include "screens/screens.h"
#include "shell/engine.h"
#include "text/plain_text.h"

namespace veskar {

namespace {
constexpr int kBandTop = 150;
constexpr int kBandHeight = 88;
constexpr int kEdgeRows = 16;
constexpr int kAnswerSize = 24;
// Answer positions are relative to the band's top. On screen, "はい" sits at y 194, inside the hover
// box that confirmHover tests.
constexpr Point kYesAt{300, 44};
constexpr Point kNoAt{390, 44};
const Colour kGrey = makeColour(128, 128, 128);
const Colour kYellow = makeColour(255, 255, 0);
constexpr std::uint32_t kAnswerPollMs = 20;

// Multiplies every byte by factor/256, darkening each colour channel alike. For example, a factor
// of 63 turns 200 into 49.
void scaleRow(std::uint8_t* row, int bytes, int factor) {
    for (int i = 0; i < bytes; ++i)
        row[i] = static_cast<std::uint8_t>(row[i] * factor / 256);
}
} // namespace

std::string Screens::questionOf(int kind) {
    switch (kind) {
    case confirm_kind::kQuickLoad:
        return sjisText("クイックロードしますか？");
    case confirm_kind::kTitle:
        return sjisText("タイトルへ戻りますか？");
    default:
        return {};
    }
}

// Returns zero when no fonts are loaded, which places the question's left edge at mid-screen.
int Screens::textWidth(std::string_view text, int pixelSize) {
    if (engine_.fonts == nullptr) return 0;
    PlainTextStyle style{engine_.settings.FontName, pixelSize, false, 0};
    return measurePlainText(*engine_.fonts, style, text);
}

void Screens::drawBandText(Picture& target, std::string_view text, int x, int y, int pixelSize,
                           Colour colour) {
    if (engine_.fonts == nullptr) return;
    PlainTextStyle style{engine_.settings.FontName, pixelSize, false, colour};
    drawPlainText(*engine_.fonts, style, text, target, x, y);
}

void Screens::drawAnswers(Picture& target, int top, bool yesHovered) {
    drawBandText(target, sjisText("はい"), kYesAt.x, top + kYesAt.y, kAnswerSize,
                 yesHovered ? kYellow : kGrey);
    drawBandText(target, sjisText("いいえ"), kNoAt.x, top + kNoAt.y, kAnswerSize,
                 yesHovered ? kGrey : kYellow);
}

void Screens::askConfirm(int kind) {
    const std::string question = questionOf(kind);
    // One question at a time: a second band would take the first for the screen under it.
    if (question.empty() || engine_.run.ConfirmKind != confirm_kind::kNone) return;
    drawBand(question, kind);
}

// Blocks until the player answers and returns true only for yes. It returns false at once while
// another band is up. A scripted answer from the host skips the band entirely.
bool Screens::askAndWait(std::string_view question) {
    auto& run = engine_.run;
    if (run.ConfirmKind != confirm_kind::kNone) return false;
    if (const auto answer = engine_.host.scriptedAnswer(std::string(question))) return *answer;
    answeredYes_ = false;
    drawBand(question, confirm_kind::kAsk);
    // The loop ends when confirmAnswer clears ConfirmKind.
    while (run.ConfirmKind == confirm_kind::kAsk) {
        // When the window is closing or no input remains, the question is answered no, so the loop
        // cannot wait forever.
        if (run.closeRequested() || !engine_.host.moreInputComing()) {
            if (!run.closeRequested())
                engine_.diagnostics.report(
                    "a question on the band had no click left to answer it: taken as no");
            confirmAnswer(MouseButton::Right, false);
            break;
        }
        engine_.frameTimer.WaitUntilTick(engine_.clock.tickCount() + kAnswerPollMs);
    }
    return answeredYes_;
}

void Screens::drawBand(std::string_view question, int kind) {
    auto& screen = engine_.pictures.nextScreen;
    const int width = screen.width();
    band_.resize(width, kBandHeight);
    // The screen under the band is kept before the darkening, so confirmAnswer can put it back
    // unchanged.
    band_.copyFrom(screen, 0, kBandTop, width, kBandHeight, 0, 0);
    bandUnder_ = band_;

    // Commands stay locked while the band is shown; confirmAnswer unlocks them.
    engine_.run.CommandsLocked = true;
    engine_.input.UpdateCommandAvailability();

    for (int y = 0; y < kBandHeight; ++y) {
        const int fromEdge = std::min(y, kBandHeight - 1 - y);
        // Rows near an edge fade gradually: the top row keeps factor 255, row 15 gets 75, and
        // inner rows drop to 63, about a quarter of their brightness.
        const int factor = fromEdge < kEdgeRows ? 255 - 12 * fromEdge : 63;
        scaleRow(band_.row(y), band_.rowBytes(), factor);
    }
    drawBandText(band_, question, (width - textWidth(question, kAnswerSize)) / 2, 12, kAnswerSize,
                 makeColour(255, 255, 255));
    drawAnswers(band_, 0, false);

    // ConfirmYes is reset before the kind is set, so hovering from an earlier question never
    // counts as yes.
    ConfirmYes = false;
    engine_.run.ConfirmKind = kind;
    engine_.narrator.announce(std::string(question));
    screen.copyFrom(band_, 0, 0, width, kBandHeight, 0, kBandTop);
    engine_.screen.showAt(band_, 0, kBandTop);
}

void Screens::confirmHover(int x, int y) {
    if (engine_.run.ConfirmKind == confirm_kind::kNone) return;
    // The yes box spans x 300-369 and y 194-223. The answers are redrawn only when the yes state
    // changes.
    const bool yes = x >= 300 && x < 370 && y > 193 && y < 224;
    if (yes == ConfirmYes) return;
    ConfirmYes = yes;
    const bool no = x >= 385 && x < 455 && y > 193 && y < 224;
    if (yes || no) engine_.narrator.itemReached(sjisText(yes ? "はい" : "いいえ"));
    // The answers are drawn again over themselves, straight onto the window.
    Picture& window = engine_.host.windowPicture();
    drawAnswers(window, kBandTop, yes);
    engine_.host.present({0, kBandTop, window.width(), kBandHeight});
}

// The right button always means no. With keepBand set, the band stays drawn and only the state is
// cleared.
void Screens::confirmAnswer(MouseButton button, bool keepBand) {
    const int kind = engine_.run.ConfirmKind;
    if (kind == confirm_kind::kNone) return;
    if (!keepBand && !bandUnder_.empty()) {
        engine_.pictures.nextScreen.copyFrom(bandUnder_, 0, 0, bandUnder_.width(), kBandHeight, 0, kBandTop);
        engine_.screen.showAt(bandUnder_, 0, kBandTop);
        band_ = Picture();
        bandUnder_ = Picture();
    }
    engine_.run.CommandsLocked = false;
    engine_.input.UpdateCommandAvailability();
    engine_.quickBar.DrawQuickBar(1);
    // For the kAsk kind, the answer is recorded here for askAndWait to return.
    if (kind == confirm_kind::kAsk) answeredYes_ = button != MouseButton::Right && ConfirmYes;
    if (button != MouseButton::Right && ConfirmYes) {
        // ConfirmKind is cleared before acting, so the load or the return to title runs with no
        // question pending.
        engine_.run.ConfirmKind = confirm_kind::kNone;
        if (kind == confirm_kind::kQuickLoad)
            engine_.saves.loadGame(99, false);
        else if (kind == confirm_kind::kTitle)
            returnToTitle();
    }
    engine_.run.ConfirmKind = confirm_kind::kNone;
    ConfirmYes = false;
}

} // namespace veskar
