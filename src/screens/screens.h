#pragma once
// The small system screens: the yes/no confirmation band over the game
// screen, the timed notice band that fades in and out, and the return to the
// title script.

#include <string>
#include <string_view>

#include "core/picture.h"
#include "platform/host.h"
#include "shell/input.h"

namespace veskar {

class Engine;

// What a yes answer does.
namespace confirm_kind {
constexpr int kNone = 0;
constexpr int kQuickLoad = 1; // "クイックロードしますか？"
constexpr int kTitle = 3;     // "タイトルへ戻りますか？"
constexpr int kAsk = 100;     // a question of askAndWait: its caller waits for the answer
} // namespace confirm_kind

class Screens {
public:
    explicit Screens(Engine& engine) : engine_(engine) {}

    // --- Confirmation --------------------------------------------------------
    // Shows the band with the question of `kind` and returns at once; the
    // answer comes with the next click (confirmMouseDown).
    void askConfirm(int kind);
    // Input routes the pointer and clicks here while `ConfirmKind` != 0.
    void confirmMouseMove(Point position) { confirmHover(position.x, position.y); }
    // The click's own position decides, so a click with no move before it
    // still answers by where it is.
    void confirmMouseDown(MouseButton button, Point position) {
        confirmHover(position.x, position.y);
        confirmAnswer(button, false);
    }
    void confirmHover(int x, int y);
    // Shows `question` (Shift-JIS) on the same band and waits for the answer:
    // true for "はい". A host may answer it itself (headless input files);
    // a close of the window, or a host with no input left, answers no.
    bool askAndWait(std::string_view question);
    // Closes the band (kept on screen with `keepBand`) and, for anything but
    // the right button while "はい" is under the pointer, does what was asked.
    void confirmAnswer(MouseButton button, bool keepBand);
    bool ConfirmYes = false;

    // --- Notice --------------------------------------------------------------
    // Fades `text` (Shift-JIS) in on a band, holds it `milliseconds`, fades it
    // out; blocks until done.
    void showNotice(std::string_view text, int milliseconds);

    // --- Title ---------------------------------------------------------------
    // Leaves the game for the title script "STITLE".
    void returnToTitle();

    // The question of a confirmation kind, Shift-JIS; empty for unknown kinds.
    static std::string questionOf(int kind);

private:
    void drawBand(std::string_view question, int kind);
    void drawAnswers(Picture& target, int top, bool yesHovered);
    void drawBandText(Picture& target, std::string_view text, int x, int y, int pixelSize, Colour colour);
    int textWidth(std::string_view text, int pixelSize);

    Engine& engine_;
    Picture band_;      // the band as drawn
    Picture bandUnder_; // what the band covers
    bool answeredYes_ = false;
};

} // namespace veskar
