#pragma once
// The records behind the two ways of looking back: the text log (the last 200
// completed lines of story text, each a NUL-terminated Shift-JIS record of 70
// bytes, plus the line being written; a line starting with "@" names a voice)
// and the page history (the last 50 pages, with what it takes to show each
// one again as it looked).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace veskar {

constexpr int kHistoryPages = 50;
constexpr std::size_t kHistoryTextBytes = 2000;
// Text bytes of the fixed fields a recorded page is saved in (one more holds the NUL).
constexpr std::size_t kHistoryPicturesMax = 127;
constexpr std::size_t kHistoryVoicesMax = 255;
constexpr int kHistorySlotRegisters = 10;

// One page as it stood when its click wait began.
struct RecordedPage {
    // The page grid, row after row (20 rows of 100 bytes).
    std::array<std::uint8_t, kHistoryTextBytes> text{};
    // "BACKGROUND,SPRITE LIST".
    std::string pictures;
    std::int32_t overlayOpacity = 0; // S023
    std::int32_t fullScreenText = 0; // S150
    // Line-up slot centres (S080 ...) and tops (S090 ...).
    std::array<std::int32_t, kHistorySlotRegisters> slotX{};
    std::array<std::int32_t, kHistorySlotRegisters> slotY{};
    // Voice names, each followed by a blank.
    std::string voices;
};

class Backlog {
public:
    static constexpr int kLines = 200;
    static constexpr int kLineBytes = 70;
    // Text bytes a line holds before its NUL.
    static constexpr int kLineText = kLineBytes - 1;

    Backlog() { clear(); }

    void clear();
    // Appends bytes to the line being written; bytes past the line's 69 are
    // dropped. Returns how many were stored.
    std::size_t append(std::string_view bytes);
    // Takes back the last `count` stored bytes of the line being written.
    void unappend(std::size_t count);
    // Ends the line being written; with 200 completed lines the oldest goes.
    void closeLogEntry();

    // Line i (0 = oldest); line LogLineCount is the one being written.
    std::string_view lineText(int i) const;
    std::string_view currentText() const { return lineText(LogLineCount); }

    // --- Page history -------------------------------------------------------
    // Stores `page` in slot PageCounter mod 50 (its texts cut to their fields)
    // and counts it.
    void RecordPage(RecordedPage page);
    // The page on screen stays open after all: the next record goes to the
    // same slot.
    void reopenLastPage();
    // Slot `k` mod 50, for any k.
    static int historySlot(std::int64_t k);
    const RecordedPage& recordedPage(std::int64_t k) const {
        return PageHistory[static_cast<std::size_t>(historySlot(k))];
    }
    RecordedPage& recordedPage(std::int64_t k) {
        return PageHistory[static_cast<std::size_t>(historySlot(k))];
    }

    std::array<std::uint8_t, (kLines + 1) * kLineBytes> BacklogLog{};
    int LogLineCount = 0;
    int LogWritePos = 0;

    std::array<RecordedPage, kHistoryPages> PageHistory{};
    // Pages recorded since the game began.
    std::int32_t PageCounter = 0;
};

} // namespace veskar
