// The page history in the slot file: where its fields lie, and a game loaded
// into a fresh engine recalls the pages it was saved with.

#include <gtest/gtest.h>

#include <cstring>

#include "graphics/scene_args.h"
#include "save/slot_file.h"
#include "save/slot_layout.h"
#include "support/look_back_game.h"

namespace veskar {
namespace {

std::int32_t int32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    // memcpy reads the four bytes at any offset with no alignment requirement, in the host's byte
    // order.
    std::int32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

std::string textAt(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t field) {
    const auto* chars = reinterpret_cast<const char*>(bytes.data() + at);
    // strnlen stops at the field width, so a name that fills its field with no NUL is cut off
    // there.
    return std::string(chars, strnlen(chars, field));
}

TEST(SlotFile, ThePageHistoryIsSavedAndRecalledAfterLoading) {
    test::LookBackGame original;
    original.throughWaits(3); // three pages recorded
    const std::vector<std::uint8_t> saved = writeSlotFile(original.engine(), "x");
    // Entry 30 of the interpreter record holds the page counter.
    EXPECT_EQ(int32At(saved, slot::kInterpreterRecord + 30 * 4), 3) << "the page counter";
    // Each page's picture names are joined by commas in a 128-byte field, and voices take 256
    // bytes per page.
    EXPECT_EQ(textAt(saved, slot::kHistoryPictures, 128), "bg_sea,C_GIRL");
    EXPECT_EQ(textAt(saved, slot::kHistoryPictures + 128, 128), "S048,");
    EXPECT_EQ(textAt(saved, slot::kHistoryVoices + 2 * 256, 256), "V002 ");
    EXPECT_EQ(int32At(saved, slot::kHistorySlotX), 400);
    EXPECT_EQ(int32At(saved, slot::kHistoryFullScreen), 0);
    EXPECT_EQ(textAt(saved, slot::kPageHistory + 100 + 2, 98),
              std::string(original.engine().backlog.lineText(2)))
        << "page 1's text row (indented), as the log has it";

    test::LookBackGame loaded;
    const auto resume = readSlotFile(saved, loaded.engine());
    ASSERT_TRUE(resume.has_value()) << resume.error();
    ASSERT_TRUE(resumeSavedGame(loaded.engine(), *resume));
    EXPECT_EQ(loaded.engine().backlog.PageCounter, 3);
    ASSERT_TRUE(loaded.engine().pageRecall.OpenPageRecall());
    // Recalling the earlier page redraws its background, whose colour comes from colourFromName on
    // S048.
    EXPECT_EQ(loaded.engine().pictures.sceneBuffer.pixel(400, 100), colourFromName("S048"));
}

void putInt32(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t v) {
    std::memcpy(bytes.data() + at, &v, 4);
}

TEST(SlotFile, AHostilePageHistoryIsRecalledWithoutHarm) {
    test::LookBackGame original;
    original.throughWaits(3);
    std::vector<std::uint8_t> bytes = writeSlotFile(original.engine(), "x");
    // The counter is set in turn to the largest int, the smallest int and 1, over the same
    // corrupted history.
    for (std::int32_t counter : {2147483647, -2147483647 - 1, 1}) {
        SCOPED_TRACE(counter);
        putInt32(bytes, slot::kInterpreterRecord + 30 * 4, counter);
        // All 50 entries get extreme coordinates, full-screen values from -25 to 24, and text
        // fields filled to the end with no terminating NUL.
        for (std::size_t i = 0; i < 50; ++i) {
            putInt32(bytes, slot::kHistorySlotX + 40 * i, 2147483647);
            putInt32(bytes, slot::kHistorySlotY + 40 * i, -2147483647 - 1);
            putInt32(bytes, slot::kHistoryFullScreen + 4 * i, static_cast<std::int32_t>(i) - 25);
            // Names without their NUL, text of lead bytes only.
            std::memset(bytes.data() + slot::kHistoryPictures + 128 * i, i % 2 ? ',' : 0x81, 128);
            std::memset(bytes.data() + slot::kHistoryVoices + 256 * i, 'V', 256);
            std::memset(bytes.data() + slot::kPageHistory + 2000 * i, 0x81, 2000);
        }
        test::LookBackGame loaded;
        Engine& e = loaded.engine();
        ASSERT_TRUE(readSlotFile(bytes, e).has_value());
        const bool opened = e.pageRecall.OpenPageRecall();
        // Only a counter of at least 2 has an earlier page, so 1 and the negative value do not
        // open recall.
        EXPECT_EQ(opened, counter >= 2) << "a negative or too small counter has no earlier page";
        // Sixty steps back is more than the 50 entries, so this tests the bound on RecallDepth.
        for (int i = 0; i < 60 && opened; ++i)
            e.pageRecall.PageRecallStep(-1);
        EXPECT_LE(e.pageRecall.RecallDepth, 50);
        e.pageRecall.ClosePageRecall();
        // Closing returns to screen mode 0 even though the entries held nonzero full-screen
        // values.
        EXPECT_EQ(e.run.ScreenMode, 0);
    }
}

} // namespace
} // namespace veskar
