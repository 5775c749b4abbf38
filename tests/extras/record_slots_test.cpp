// The record slots: playlist edits by drag and drop, and kaiso.dat written
// and read back, a damaged one refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extras/record_slots.h"

namespace veskar {
namespace {

// Fills the front of a zero-initialised Playlist with items, so every entry after them stays 0,
// the value itemsOf reads as the end.
Playlist listOf(std::vector<int> items) {
    Playlist list{};
    for (std::size_t i = 0; i < items.size(); ++i)
        list[i] = items[i];
    return list;
}

// Stops at the first 0 or at kSlotUsed, so entries after a gap are never read: {5, 0, 7} reads as
// {5}.
std::vector<int> itemsOf(const Playlist& list) {
    std::vector<int> out;
    for (int n = 0; n < recollection::kSlotUsed && list[static_cast<std::size_t>(n)] != 0; ++n)
        out.push_back(list[static_cast<std::size_t>(n)]);
    return out;
}

// The cases cover two kinds of drop. With from -1, the item is a new scene and is inserted at row,
// or appended when row is below the last entry. With from 0 or more, it is an entry moved from
// that row. In the full case, 99 dropped on row 0 of a 25-entry list pushes entry 25 off the end.
TEST(Playlist, DropsInsertAppendAndMove) {
    std::vector<int> full;
    for (int i = 1; i <= 25; ++i)
        full.push_back(i);
    std::vector<int> fullAfter{99};
    for (int i = 1; i <= 24; ++i)
        fullAfter.push_back(i);
    struct Case {
        const char* name;
        std::vector<int> before;
        int item, from, row;
        std::vector<int> after;
        int landed;
    };
    const Case cases[] = {
        {"a scene on an occupied row goes in there", {1, 2, 3}, 9, -1, 1, {1, 9, 2, 3}, 1},
        {"a scene below the last entry is appended", {1, 2}, 9, -1, 20, {1, 2, 9}, 2},
        {"a scene on an empty list goes first", {}, 9, -1, 7, {9}, 0},
        {"a full list loses its last entry", full, 99, -1, 0, fullAfter, 0},
        {"A dropped on C's row goes before C", {1, 2, 3, 4}, 1, 0, 2, {2, 1, 3, 4}, 1},
        {"an entry moved up", {1, 2, 3, 4}, 4, 3, 1, {1, 4, 2, 3}, 1},
        {"an entry dropped below the end goes last", {1, 2, 3}, 1, 0, 10, {2, 3, 1}, 2},
        {"a row off the panel changes nothing", {1, 2}, 9, -1, 25, {1, 2}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Playlist list = listOf(c.before);
        // The return value is the row the item landed in, checked before gaps are closed, since
        // itemsOf would stop at any 0 left behind.
        EXPECT_EQ(dropOnPlaylist(list, c.item, c.from, c.row), c.landed);
        closePlaylistGaps(list);
        EXPECT_EQ(itemsOf(list), c.after);
    }
}

TEST(Playlist, AnEntryDraggedOutIsRemoved) {
    Playlist list = listOf({5, 6, 7});
    removePlaylistEntry(list, 1);
    EXPECT_EQ(itemsOf(list), (std::vector<int>{5, 7}));
    Playlist gappy = listOf({5, 0, 7});
    closePlaylistGaps(gappy);
    // The 7 moves up to fill the gap, so index 2 must now be 0.
    EXPECT_EQ(gappy[2], 0);
}

// Texts and scripts are parallel vectors, so the playlist values 2 and 3 name ONE and TWO, the
// entries with scripts, while 1 is the header line.
RecollectionDefinition definition() {
    RecollectionDefinition d;
    d.CategoryLabels = {{":A"}};
    d.RecollectionTexts = {":A", "*HEAD", "ONE", "TWO", ":END"};
    d.RecollectionScripts = {"", "", "S1", "S2", ""};
    return d;
}

TEST(RecordSlotsFile, RoundTrip) {
    RecordSlots slots;
    slots.SlotPlaylists[0] = listOf({2, 3, 2});
    slots.SlotPlaylists[9] = listOf({3});
    slots.RecordSlotNames[2] = "\x89\xf1\x91\x7a"; // 回想
    const auto bytes = buildRecordSlotsFile(slots);
    // The file is 10 slots of 200 bytes (50 four-byte entries, 25 used) followed by 10 names of 64
    // bytes: 2000 + 640. Slot 2's name therefore starts at 2000 + 2 * 64.
    ASSERT_EQ(bytes.size(), 2640u);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[2000 + 2 * 64], 0x89);
    const auto back = parseRecordSlotsFile(bytes, definition());
    ASSERT_TRUE(back.has_value()) << back.error();
    EXPECT_EQ(back->SlotPlaylists, slots.SlotPlaylists);
    EXPECT_EQ(back->RecordSlotNames, slots.RecordSlotNames);
}

TEST(RecordSlotsFile, DamagedFilesAreRefusedWhole) {
    RecordSlots slots;
    slots.SlotPlaylists[1] = listOf({2, 3});
    const auto good = buildRecordSlotsFile(slots);
    // Writes v as four little-endian bytes at offset at, in a copy of the bytes.
    const auto put = [](std::vector<std::uint8_t> bytes, std::size_t at, std::int32_t v) {
        for (int b = 0; b < 4; ++b)
            bytes[at + static_cast<std::size_t>(b)] =
                static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * b));
        return bytes;
    };
    // Fills slot 4's whole 64-byte name with non-zero bytes, leaving no end; the error numbers
    // slots from 1, so it says slot 5.
    std::vector<std::uint8_t> unnamed = good;
    for (int i = 0; i < 64; ++i)
        unnamed[2000 + 64 * 4 + static_cast<std::size_t>(i)] = 'x';
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* why;
    };
    const Case cases[] = {
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 1), "2639 bytes"},
        {"a header, not a scene", put(good, 200, 1), "no scene"},
        {"past the lists", put(good, 200, 4000), "no scene"},
        {"negative", put(good, 200, -3), "no scene"},
        {"after a gap", put(good, 200 + 12, 2), "follows an empty one"},
        {"past the used entries", put(good, 200 + 30 * 4, 2), "past the 25 used"},
        {"a name without its end", unnamed, "slot 5 has no end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = parseRecordSlotsFile(c.bytes, definition());
        // Any damage refuses the whole file, with no partial result, and the error text must name
        // the reason.
        ASSERT_FALSE(parsed.has_value());
        EXPECT_NE(parsed.error().find(c.why), std::string::npos) << parsed.error();
    }
}

} // namespace
} // namespace veskar
