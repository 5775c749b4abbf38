#pragma once
// The text log view: the last 200 lines of story text as plain text over the
// darkened scene, 29 rows at a time, with a scroll bar and a speaker icon on
// every line that stands for a voice (a click on it plays the voice again).
// The game waits while it is open.

#include <array>
#include <optional>
#include <string>

#include "core/picture.h"
#include "platform/host.h"
#include "shell/input.h"

namespace veskar {

class Engine;

class TextLogView {
public:
    static constexpr int kRows = 29;

    explicit TextLogView(Engine& engine) : engine_(engine) {}

    // False (nothing changes) when hiding the window is not allowed, the log
    // is open already or another view owns the screen.
    bool OpenTextLog();
    void CloseTextLog();
    void DrawTextLog();

    // Input while the log is open. A right click closes it.
    void TextLogMouseDown(MouseButton button, Point at);
    void TextLogMouseMove(Point at);
    void TextLogMouseUp(Point at);
    // Positive: away from the player, towards older lines.
    void TextLogWheel(int delta);
    // Up and Down by keys: where the pointer goes, to the next older or newer
    // line with something on it (blank lines between pages are passed over),
    // the view scrolling as far as that takes; from outside the rows, the
    // newest line. Each row is read out as the pointer reaches it. Nothing
    // for any other key.
    std::optional<Point> keyTarget(int key, Point pointer);

    // Lines back from the newest (0: the newest line at the bottom).
    int LogScroll = 0;

private:
    // The furthest the view scrolls back.
    int maxScroll() const;
    void scrollTo(int value);
    // The scroll value of a point on the track; `grip` is the distance from
    // the track's top at which the value is greatest.
    int trackScroll(int y, int grip) const;
    // Part of the scroll bar's sheet straight onto the display.
    void showBarPart(int sheetX, int sheetY, int height, int y);
    // 50 ms with the arrow shown pressed.
    void holdPressed();
    // The row under `at` (0 at the top), or -1 off the rows.
    static int rowAt(Point at);
    // The last row that shows a line, or -1 with an empty log.
    int lastShownRow() const;
    // Reads out the line shown on `row` once it is reached.
    void narrateRow(int row);

    Engine& engine_;
    Picture LogBackground;
    Picture savedScreen_;
    Picture sys_bl_bar;
    Picture sys_bl_cur;
    Picture sys_blVR;
    Picture sys_blVR2;
    // The voice named by each visible row; empty for a text row.
    std::array<std::string, kRows> rowVoices_;
    int hoverRow_ = -1;
    int arrowState_ = 0; // 0 none, 1 up lit, 2 down lit
    int dragState_ = 0;  // 0 none, 1 up arrow pressed, 2 down arrow pressed, 3 dragging the thumb
    int lastDragScroll_ = 0;
    int narratedLine_ = -1; // the log line last read out
};

} // namespace veskar
