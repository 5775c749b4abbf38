#pragma once
// The page recall: records each finished page (its text, pictures, line-up
// and voices) into the page history, and steps back through the recorded
// pages, showing each as it looked with its text in yellow and its first
// voice played again. The game itself waits meanwhile (screen mode 9).

#include <array>
#include <cstdint>
#include <string>

#include "core/picture.h"
#include "text/backlog.h"

namespace veskar {

class Engine;

class PageRecall {
public:
    explicit PageRecall(Engine& engine) : engine_(engine) {}

    // The interpreter begins the click wait of a wait line. `stillOpen`: the
    // page goes on after the wait, so its slot is written again at its end.
    void RecordPage(bool stillOpen);

    // Shows the page before the one on screen; false (nothing changes) when
    // hiding the window is not allowed, another view owns the screen, or
    // fewer than two pages were recorded.
    bool OpenPageRecall();
    // -1 one page further back (older), +1 one page forward (newer); forward
    // from the newest recalled page closes the recall.
    void PageRecallStep(int direction);
    // Back to the game as it stood when the recall opened.
    void ClosePageRecall();
    // Shows history slot `k` (any k, taken mod 50).
    void DrawRecalledPage(std::int64_t k);

    bool open() const;
    // 1 = the page on screen, 2 = the one before, ... up to 50.
    int RecallDepth = 0;

private:
    // 1 while the page on screen was recorded but stays open (S039).
    int midPageWait() const;

    Engine& engine_;
    // What the game showed when the recall opened, given back when it closes.
    std::int32_t rememberedFullScreen_ = 0;
    Picture rememberedBackground_;
    std::string rememberedSprites_;
    std::array<std::int32_t, kHistorySlotRegisters> rememberedSlotX_{};
    std::array<std::int32_t, kHistorySlotRegisters> rememberedSlotY_{};
};

} // namespace veskar
