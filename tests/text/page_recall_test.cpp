// The page history as the interpreter feeds it, and the page recall that
// steps back through it: which page shows, the scene it shows, the voice it
// plays again, what it refuses, and the game given back when it closes.

#include <gtest/gtest.h>

#include <cstring>

#include "core/sjis.h"
#include "graphics/scene_args.h"
#include "script/registers.h"
#include "support/look_back_game.h"

namespace veskar {
namespace {

using test::LookBackGame;

// The text of a row from `column` on.
std::string pageText(const RecordedPage& page, int row, int column = 0) {
    // page.text holds rows of 100 bytes each, so row r, column c starts at byte r × 100 + c; for
    // example, row 1, column 2 is byte 102.
    const auto* bytes = reinterpret_cast<const char*>(page.text.data()) + row * 100 + column;
    // strnlen stops at the first zero byte or after the 100 − column bytes left in the row, so a
    // full row never runs on into the next one.
    return std::string(bytes, strnlen(bytes, static_cast<std::size_t>(100 - column)));
}

TEST(PageHistory, TheInterpreterRecordsEachPageOnceWithItsSceneAndVoices) {
    LookBackGame g;
    Engine& e = g.engine();
    g.toWait(); // the end of page 1
    EXPECT_EQ(e.backlog.PageCounter, 1);
    const RecordedPage& first = e.backlog.PageHistory[0];
    EXPECT_EQ(first.pictures, "bg_sea,C_GIRL");
    EXPECT_EQ(first.voices, "V001 ");
    EXPECT_EQ(pageText(first, 0), sjisText("ナギ"));
    EXPECT_EQ(pageText(first, 1, 2), sjisText("こんばんは、一ページ目です。"));
    EXPECT_EQ(first.slotX[0], 400);
    EXPECT_EQ(e.sound.PageVoiceList, "") << "the voices went with the page";

    g.click();
    g.toWait(); // the mid-page wait of page 2
    EXPECT_EQ(e.run.ClickWaitKind, 2);
    // A mid-page wait (ClickWaitKind 2) leaves the counter at 1, yet slot 1 already holds page 2's
    // pictures, as the next check shows.
    EXPECT_EQ(e.backlog.PageCounter, 1) << "the open page is counted when it ends";
    EXPECT_EQ(e.vars.S(reg::kMidPageWait), 1);
    EXPECT_EQ(e.backlog.PageHistory[1].pictures, "S048,");

    g.click();
    g.toWait(); // the end of page 2
    EXPECT_EQ(e.backlog.PageCounter, 2);
    EXPECT_EQ(e.vars.S(reg::kMidPageWait), 0);
    EXPECT_EQ(pageText(e.backlog.PageHistory[1], 1, 2), sjisText("二ページ目、待ってから"));
    EXPECT_EQ(pageText(e.backlog.PageHistory[1], 2, 2), sjisText("続きます。"))
        << "one slot holding the page's final text";
    // Slot 2 belongs to the page after page 2, which has not reached any picture yet.
    EXPECT_EQ(e.backlog.PageHistory[2].pictures, "");
}

TEST(PageRecall, StepsBackThroughTheRecordedPagesAndNoFurther) {
    LookBackGame g;
    Engine& e = g.engine();
    g.throughWaits(3); // the end of page 3
    ASSERT_EQ(e.backlog.PageCounter, 3);
    // Copies made before opening, so that closing can be compared with the exact game state.
    const Picture sceneBefore = e.pictures.sceneBuffer;
    const Picture screenBefore = e.pictures.nextScreen;

    ASSERT_TRUE(e.pageRecall.OpenPageRecall());
    EXPECT_EQ(e.run.ScreenMode, 9);
    // Each step back through the pages raises RecallDepth by one; with three pages recorded, the
    // recall opens at 2, on page 2.
    EXPECT_EQ(e.pageRecall.RecallDepth, 2);
    EXPECT_EQ(e.pictures.sceneBuffer.pixel(400, 100), colourFromName("S048")) << "page 2's background";
    EXPECT_EQ(g.display(), e.pictures.nextScreen);

    e.pageRecall.PageRecallStep(-1);
    EXPECT_EQ(e.pageRecall.RecallDepth, 3);
    EXPECT_NE(e.pictures.sceneBuffer.pixel(400, 100), colourFromName("S048")) << "page 1 on the sea";
    const Picture firstPage = e.pictures.nextScreen;
    // A step past the oldest page changes neither the depth nor nextScreen.
    e.pageRecall.PageRecallStep(-1);
    EXPECT_EQ(e.pageRecall.RecallDepth, 3) << "no page before the first";
    EXPECT_EQ(e.pictures.nextScreen, firstPage);

    e.pageRecall.PageRecallStep(+1);
    EXPECT_EQ(e.pageRecall.RecallDepth, 2);
    // Stepping forward from depth 2 shows no page: it closes the recall and restores the saved
    // pictures.
    e.pageRecall.PageRecallStep(+1);
    EXPECT_EQ(e.run.ScreenMode, 0) << "forward from the newest recalled page closes the recall";
    EXPECT_EQ(e.pictures.sceneBuffer, sceneBefore);
    EXPECT_EQ(e.pictures.nextScreen, screenBefore) << "the game as it was, page text included";
    // Closing also returns the kFullScreenText register to 0.
    EXPECT_EQ(e.vars.S(reg::kFullScreenText), 0);
}

TEST(PageRecall, GivesBackABackgroundNoNameCouldLoadAgain) {
    LookBackGame g;
    Engine& e = g.engine();
    g.throughWaits(3);
    // A background drawn by other means than a picture name.
    e.pictures.bgPicture.fill(makeColour(1, 2, 3));
    e.scene.bgName.clear();
    ASSERT_TRUE(e.pageRecall.OpenPageRecall());
    e.pageRecall.ClosePageRecall();
    EXPECT_EQ(e.pictures.sceneBuffer.pixel(5, 5), makeColour(1, 2, 3));
}

TEST(PageRecall, ShowsThePageInYellowAndPlaysItsFirstVoiceAgain) {
    LookBackGame g;
    Engine& e = g.engine();
    g.throughWaits(3);
    ASSERT_TRUE(e.pageRecall.OpenPageRecall()); // page 2, no voice
    // Releasing every slot first means buffer 0 holds only what the step to page 1 loads, so its
    // byte count identifies V001.
    e.sound.ReleaseAllSlots();
    e.pageRecall.PageRecallStep(-1); // page 1, V001
    EXPECT_EQ(g.headless().audio.bufferBytes(0), test::kVoiceOneBytes);
    // While recalling, the text colour register holds yellow (255, 255, 0) whoever speaks.
    EXPECT_EQ(static_cast<Colour>(e.vars.S(reg::kTextColour)), makeColour(255, 255, 0))
        << "ナギ speaks in orange, but not in the recall";
    e.pageRecall.ClosePageRecall();
    // The 0xFFFFFF mask compares only the 24 colour bits and ignores whatever the register holds
    // above them.
    EXPECT_EQ(static_cast<Colour>(e.vars.S(reg::kTextColour)) & 0xFFFFFF, makeColour(0xFF, 0x80, 0x40))
        << "the page on screen in its speaker's colour again";
}

TEST(PageRecall, OpensOnThePageBeforeAMidPageWait) {
    LookBackGame g;
    Engine& e = g.engine();
    // With page 2 stopped at its mid-page wait, page 1 is both the page the recall opens on and
    // the oldest page.
    g.throughWaits(1); // page 2 waits in its middle; page 1 is recorded
    ASSERT_EQ(e.run.ClickWaitKind, 2);
    ASSERT_TRUE(e.pageRecall.OpenPageRecall());
    EXPECT_NE(e.pictures.sceneBuffer.pixel(400, 100), colourFromName("S048")) << "page 1, not page 2";
    e.pageRecall.PageRecallStep(-1);
    EXPECT_EQ(e.pageRecall.RecallDepth, 2) << "nothing before page 1";
}

TEST(PageRecall, IsRefusedWithoutAnEarlierPageOrWhenHidingIsForbidden) {
    LookBackGame g;
    Engine& e = g.engine();
    g.toWait(); // one page recorded
    // With a single page recorded there is nothing earlier to show, so the call fails and
    // ScreenMode stays 0.
    EXPECT_FALSE(e.pageRecall.OpenPageRecall());
    EXPECT_EQ(e.run.ScreenMode, 0);
    g.throughWaits(3);
    // A zero in kSavingAllowed also refuses the recall; it is set back to 1 so that the next
    // refusal is tested alone.
    e.vars.S(reg::kSavingAllowed) = 0;
    EXPECT_FALSE(e.pageRecall.OpenPageRecall());
    e.vars.S(reg::kSavingAllowed) = 1;
    e.run.BacklogOpen = true;
    EXPECT_FALSE(e.pageRecall.OpenPageRecall()) << "the text log owns the screen";
    e.run.BacklogOpen = false;
    EXPECT_TRUE(e.pageRecall.OpenPageRecall());
    EXPECT_FALSE(e.pageRecall.OpenPageRecall()) << "already open";
}

} // namespace
} // namespace veskar
