// The records of the backlog: text log lines of 70 bytes, 200 kept, the
// oldest dropped; pages in a ring of 50 slots.

#include <gtest/gtest.h>

#include <string>

#include "text/backlog.h"

namespace veskar {
namespace {

TEST(Backlog, KeepsTheLast200LinesAndDropsTheOldest) {
    Backlog log;
    for (int i = 1; i <= 250; ++i) {
        log.append("line " + std::to_string(i));
        log.closeLogEntry();
    }
    EXPECT_EQ(log.LogLineCount, 200);
    EXPECT_EQ(log.lineText(0), "line 51");
    EXPECT_EQ(log.lineText(199), "line 250");
    EXPECT_EQ(log.currentText(), "");
    EXPECT_EQ(log.LogWritePos, 200 * 70);
}

// A 70-byte record takes at most 69 bytes of text. append returns how much it took: all 60 bytes
// first, then 9 of the next 20.
TEST(Backlog, ALineHoldsAtMost69BytesAndTakesBytesBack) {
    Backlog log;
    EXPECT_EQ(log.append(std::string(60, 'a')), 60u);
    EXPECT_EQ(log.append(std::string(20, 'b')), 9u) << "the rest would run into the next record";
    EXPECT_EQ(log.currentText().size(), 69u);
    log.unappend(9);
    EXPECT_EQ(log.currentText(), std::string(60, 'a'));
    log.unappend(100); // never past the line's start
    EXPECT_EQ(log.currentText(), "");
    log.append("x");
    log.closeLogEntry();
    EXPECT_EQ(log.lineText(0), "x");
    EXPECT_EQ(log.lineText(5), "") << "lines not yet written read empty";
}

// A page told apart only by its pictures field.
RecordedPage pageNamed(const std::string& pictures) {
    RecordedPage page;
    page.pictures = pictures;
    return page;
}

// Page n goes to slot n mod 50, so pages 50 to 59 overwrite slots 0 to 9 while slot 10 still holds
// page 10. historySlot keeps negative numbers in 0 to 49: -51 gives 49.
TEST(PageHistory, PagesWrapAroundFiftySlots) {
    Backlog log;
    for (int i = 0; i < 60; ++i)
        log.RecordPage(pageNamed("P" + std::to_string(i)));
    EXPECT_EQ(log.PageCounter, 60);
    EXPECT_EQ(log.PageHistory[9].pictures, "P59");
    EXPECT_EQ(log.PageHistory[10].pictures, "P10") << "the oldest page still kept";
    EXPECT_EQ(log.recordedPage(59).pictures, "P59");
    EXPECT_EQ(log.recordedPage(-1).pictures, "P49") << "slots are taken mod 50 for any number";
    EXPECT_EQ(Backlog::historySlot(-51), 49);
}

// reopenLastPage takes the counter back one, so the next RecordPage overwrites slot 1 rather than
// moving on to slot 2.
TEST(PageHistory, APageStillOpenIsRecordedAgainIntoItsSlot) {
    Backlog log;
    log.RecordPage(pageNamed("first"));
    log.RecordPage(pageNamed("half"));
    log.reopenLastPage();
    EXPECT_EQ(log.PageCounter, 1);
    log.RecordPage(pageNamed("whole"));
    EXPECT_EQ(log.PageCounter, 2);
    EXPECT_EQ(log.PageHistory[1].pictures, "whole");
    EXPECT_EQ(log.PageHistory[2].pictures, "") << "nothing spilled into the next slot";
}

// Overlong fields are cut to 127 bytes of pictures and 255 of voices.
TEST(PageHistory, RecordsKeepToTheirFieldsAndACounterAtTheTopStaysInOrder) {
    Backlog log;
    RecordedPage page;
    page.pictures = std::string(300, 'p');
    page.voices = std::string(400, 'v');
    log.RecordPage(page);
    EXPECT_EQ(log.PageHistory[0].pictures.size(), 127u);
    EXPECT_EQ(log.PageHistory[0].voices.size(), 255u);

    // A counter read from a damaged save near the top of its range.
    log.PageCounter = 2147483647 - 5;
    // The slot is taken before recording. The page must land there, and the counter must stay
    // positive and move on to the following slot.
    const int slot = Backlog::historySlot(log.PageCounter);
    log.RecordPage(pageNamed("top"));
    EXPECT_EQ(log.PageHistory[static_cast<std::size_t>(slot)].pictures, "top");
    EXPECT_GT(log.PageCounter, 0);
    EXPECT_EQ(Backlog::historySlot(log.PageCounter), (slot + 1) % 50)
        << "the next page goes to the next slot";
}

} // namespace
} // namespace veskar
