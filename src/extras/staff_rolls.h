#pragma once
// The closing sequences: `roll` plays a captioned slide show from a roll
// definition (pictures that cross-fade, captions that fade into a text box,
// music, timed waits); `sroll` scrolls the staff list white on black through
// a fixed window; `special` runs one of the one-off screen sequences, among
// them the end roll, whose credits rise along the right-hand side with soft
// top and bottom edges. Each runs to its end inside its command, handling
// window messages between frames.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/picture.h"
#include "extras/roll_definitions.h"

namespace veskar {

class Engine;

// Faces and sizes of the sequences' text.
inline constexpr int kStaffStripWidth = 420;
inline constexpr int kStaffRowPitch = 24;
inline constexpr int kStaffTextHeight = 20;
inline constexpr int kCreditsWidth = 320;
inline constexpr int kCreditsPitch = 32;
inline constexpr int kCreditsTextHeight = 30;
inline constexpr int kEndRollColumnX = 544; // the column's place on the screen
inline constexpr int kEndRollColumnWidth = 256;
inline constexpr int kEndRollSoftRows = 128;

class StaffRolls {
public:
    explicit StaffRolls(Engine& engine) : engine_(engine) {}

    // `roll`: plays the roll definition `name`; a missing one does nothing.
    void RunRollSequence(std::string_view name);
    // From the close request: 1 cancel, 2 pause, 3 resume.
    void RollControl(int kind);

    // `sroll`.
    void StaffScroll();
    // A click while the staff scroll runs (force off: only once the game has
    // been cleared) or the close request (force on).
    void StopStaffScroll(bool force);

    // `special`: the first character picks the sequence.
    void RunSpecial(std::string_view text);

    // The end roll's column for the credits picture's row v: the 256 x 600
    // area at (64, v), black beyond the picture, with its soft edges.
    static void ComposeEndRollColumn(const Picture& credits, int v, Picture& column);
    // The end roll's credits picture: 320 wide, 600 black rows, then 32 rows a line.
    Picture DrawCredits(const std::vector<std::string>& credits);

    // --- Roll sequence state ---------------------------------------------
    RollRect RollBox;
    Picture CaptionPicture;
    Picture CaptionFade;
    std::vector<std::string> CaptionLines;
    int CaptionHeight = 32;
    int CaptionAlign = 1;
    bool CaptionVCentre = true;
    std::uint32_t RollTimeBase = 0;
    bool RollCancel = false;
    bool RollPause = false;

    // --- Staff scroll ----------------------------------------------------
    bool StaffStop = false;

private:
    void runRollStep(const RollStep& step);
    void showRollPicture(const std::string& name, int mode);
    void putCaption(int n);
    void eraseCaption(int n);
    void rollWait(int tenths);
    void composeCaption();
    // Blends the caption box from `a` (at (ax, ay)) over nextScreen's box
    // into CaptionFade at weight v and shows it.
    void showCaptionFade(const Picture& a, int ax, int ay, int v);
    bool loadDefinition(std::string_view name, std::string& text);

    void flash();
    void shakeWindow();
    void bands(std::string_view text);
    void completionFigure();
    void endRoll();

    Engine& engine_;
    bool timeBaseSet_ = false;
};

} // namespace veskar
