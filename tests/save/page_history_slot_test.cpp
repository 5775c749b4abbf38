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
    std::int32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

std::string textAt(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t field) {
    const auto* chars = reinterpret_cast<const char*>(bytes.data() + at);
    return std::string(chars, strnlen(chars, field));
}

TEST(SlotFile, ThePageHistoryIsSavedAndRecalledAfterLoading) {
    test::LookBackGame original;
    original.throughWaits(3); // three pages recorded
    const std::vector<std::uint8_t> saved = writeSlotFile(original.engine(), "x");
    EXPECT_EQ(int32At(saved, slot::kInterpreterRecord + 30 * 4), 3) << "the page counter";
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
    EXPECT_EQ(loaded.engine().pictures.sceneBuffer.pixel(400, 100), colourFromName("S048"));
}

} // namespace
} // namespace veskar
