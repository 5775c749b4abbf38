// The recollection menu in a small game played by the headless veskar:
// scenes unlocked by the story, dragged into a slot, the slot named, and its
// playlist replayed in order, seen in the trace; kaiso.dat written and read
// back, a damaged one kept aside; bad definition lines.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/files.h"
#include "extras/record_slots.h"
#include "graphics/packed_picture.h"
#include "support/fixture_game.h"
#include "support/test_support.h"

namespace veskar {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> packed(const Picture& picture) { return *EncodePackedPicture(picture); }

Picture plain(int w, int h, Colour c) {
    Picture p(w, h);
    p.fill(c);
    return p;
}

// The menu in two shades, with a light band where the controls lie in the
// lit copy, so that each copy from it shows in a frame.
Picture menuPicture(bool lit) {
    Picture p = plain(800, 600, lit ? makeColour(90, 70, 20) : makeColour(20, 30, 60));
    for (int y = 150; y < 580; ++y)
        for (int x = 20; x < 545; ++x)
            p.setPixel(x, y, makeColour(10, 14, 28));
    return p;
}

constexpr const char* kDefinition = ":SETTING\nL1,L2\nL3\n:L1\n*Head\nScene A,SA\nScene B,SB\nLocked,SC\n"
                                    ":L2\nScene D,SD\n:L3\n:END\n";

// main meets SA and SB (not SC), then opens the menu; after it, "after".
test::FixtureGame& addGame(test::FixtureGame& game, const char* definition = kDefinition) {
    game.addScript("main", "*call sa\n*call sb\n*kaisou\n!V001=1\n*exitgame\n")
        .addScript("sa", "!V010=1\n*end\n")
        .addScript("sb", "!V011=1\n*end\n")
        .addScript("k_sa", "!V020=1\n*end\n")
        .addScript("k_sb", "!V021=1\n*end\n")
        .addScript("sys_flashbak", definition)
        .addEntry("vk_gra.vsk", "ss_kaiso", packed(menuPicture(false)))
        .addEntry("vk_gra.vsk", "ss_kaiso2", packed(menuPicture(true)))
        .addEntry("vk_gra.vsk", "ss_kaiso_p", packed(plain(40, 92, makeColour(200, 200, 200))));
    return game;
}

using test::readText;

// Scene A is cell 3 (text at 25, 170), scene B cell 4 (text at 191, 170);
// the playlist panel's rows start at y 160, 14 apart.
constexpr const char* kDragBothAndPlay = R"(# B into the first row, then A below it
500 move 200 175
520 press left 200 175
600 move 600 170
620 release left 600 170
1000 move 40 175
1020 press left 40 175
1100 move 600 200
1120 release left 600 200
# the slot's name
1500 move 650 60
1520 click left 650 60
dialog slotname ok Nights-at-the-lighthouse-and-the-storm
# play the slot, then leave the menu once it is back
2000 move 740 550
2020 click left 740 550
4000 move 750 10
4020 click left 750 10
)";

struct Played {
    test::ProcessResult process;
    std::string trace;
};

Played play(const fs::path& dir, const std::string& input, std::uint32_t until) {
    std::ofstream(dir / "input.txt") << input;
    Played run;
    run.process = test::runProgram(
        VESKAR_EXE, {"--headless", dir.string(), "--seed", "0", "--input", (dir / "input.txt").string(),
                     "--trace", (dir / "trace.txt").string(), "--until", std::to_string(until)});
    run.trace = readText(dir / "trace.txt");
    return run;
}

TEST(RecollectionRun, ASlotBuiltByDraggingReplaysInOrderAndIsKept) {
    test::FixtureGame game;
    const fs::path dir = addGame(game).write();
    const Played run = play(dir, kDragBothAndPlay, 6000);
    ASSERT_EQ(run.process.exitCode, 0) << run.process.err;

    // B's replay, then A's, then the menu again; the script goes on after
    // `kaisou` only once the menu is left.
    const std::size_t b = run.trace.find("k_SB:1@0: !V021=1");
    const std::size_t a = run.trace.find("k_SA:1@0: !V020=1");
    const std::size_t back = run.trace.find("recollection menu again");
    const std::size_t after = run.trace.find("main:4@");
    ASSERT_NE(b, std::string::npos) << run.trace;
    ASSERT_NE(a, std::string::npos) << run.trace;
    EXPECT_LT(b, a);
    EXPECT_LT(a, back);
    EXPECT_LT(back, after);
    EXPECT_EQ(run.trace.find("recollection menu again", back + 1), std::string::npos);
    EXPECT_NE(run.process.err.find("dialog [回想スロット] Record Slot 1 -> OK Nights-at"), std::string::npos)
        << run.process.err;

    // kaiso.dat holds the slot; the next start reads it back.
    const auto bytes = readWholeFile(dir / "kaiso.dat", kRecordSlotsFileSize);
    ASSERT_TRUE(bytes.has_value());
    RecollectionDefinition d;
    d.RecollectionTexts = {":L1", "*HEAD", "SCENE A", "SCENE B", "LOCKED", ":L2", "SCENE D", ":L3", ":END"};
    d.RecollectionScripts = {"", "", "SA", "SB", "SC", "", "SD", "", ""};
    const auto slots = parseRecordSlotsFile(*bytes, d);
    ASSERT_TRUE(slots.has_value()) << slots.error();
    EXPECT_EQ(slots->SlotPlaylists[0][0], 3);
    EXPECT_EQ(slots->SlotPlaylists[0][1], 2);
    EXPECT_EQ(slots->SlotPlaylists[0][2], 0);
    // The dialog's text is kept to 30 bytes.
    EXPECT_EQ(slots->RecordSlotNames[0], "Nights-at-the-lighthouse-and-t");

    // A second start plays the kept slot without dragging anything.
    const Played again =
        play(dir, "2000 move 740 550\n2020 click left 740 550\n4000 click left 750 10\n", 5000);
    ASSERT_EQ(again.process.exitCode, 0) << again.process.err;
    const std::size_t b2 = again.trace.find("k_SB:1@0");
    ASSERT_NE(b2, std::string::npos) << again.trace;
    EXPECT_LT(b2, again.trace.find("k_SA:1@0"));
}

TEST(RecollectionRun, ADoubleClickReplaysOneSceneAndADamagedSlotFileIsKeptAside) {
    test::FixtureGame game;
    addGame(game).addFile("kaiso.dat", std::string(100, 'x'));
    const fs::path dir = game.write();
    const Played run = play(
        dir, "500 move 40 175\n520 click left 40 175\n600 click left 40 175\n1500 click left 750 10\n", 3000);
    ASSERT_EQ(run.process.exitCode, 0) << run.process.err;
    EXPECT_NE(run.trace.find("k_SA:1@0"), std::string::npos) << run.trace;
    EXPECT_EQ(run.trace.find("k_SB:"), std::string::npos);
    // Said once, kept aside, and a fresh file written in its place.
    const std::string& err = run.process.err;
    EXPECT_NE(err.find("kaiso.dat is damaged (it holds 100 bytes, not 2640)"), std::string::npos) << err;
    EXPECT_EQ(err.find("kaiso.dat is damaged", err.find("kaiso.dat is damaged") + 1), std::string::npos);
    EXPECT_EQ(fileSize(dir / "kaiso.dat.damaged"), 100u);
    EXPECT_EQ(fileSize(dir / "kaiso.dat"), 2640u);
}

// By keys alone: from nowhere the arrows start on the first tab; down the
// tabs to the first scene, Return plays it (a double click), and once the
// menu is back Escape leaves it.
TEST(RecollectionRun, ArrowsReachASceneReturnPlaysItEscapeLeaves) {
    test::FixtureGame game;
    addGame(game);
    const fs::path dir = game.write();
    const Played run = play(dir,
                            "500 key down Down\n510 key up Down\n600 key down Down\n610 key up Down\n"
                            "700 key down Down\n710 key up Down\n800 key down Return\n810 key up Return\n"
                            "2500 key down Escape\n2510 key up Escape\n",
                            4000);
    ASSERT_EQ(run.process.exitCode, 0) << run.process.err;
    const std::size_t scene = run.trace.find("k_SA:1@0");
    ASSERT_NE(scene, std::string::npos) << run.trace;
    EXPECT_EQ(run.trace.find("k_SB:"), std::string::npos);
    EXPECT_NE(run.trace.find("main:4@", scene), std::string::npos) << "the menu was left:\n" << run.trace;
}

// Keys pressed one after the other, 100 ms apart from 500 ms on.
std::string keysInTurn(const std::vector<std::string>& keys) {
    std::string input;
    int t = 500;
    for (const std::string& key : keys) {
        input +=
            std::to_string(t) + " key down " + key + "\n" + std::to_string(t + 10) + " key up " + key + "\n";
        t += 100;
    }
    return input;
}

// The slot built by keys alone, as the mouse drags: Space picks up the scene
// or entry under the pointer, the arrows go over the playlist's rows, Return
// drops it there (after a scene the pointer is back on it), Escape puts it
// back without leaving the menu; an entry dropped back on the scene list
// leaves the playlist. Nothing is played on the way.
TEST(RecollectionRun, KeysDropScenesIntoASlotMoveAndRemoveEntries) {
    test::FixtureGame game;
    const fs::path dir = addGame(game).write();
    const std::string input = keysInTurn({// Scene A into the empty slot: [A].
                                          "Down", "Down", "Down", "Space", "Down", "Return",
                                          // Right to scene B, below A: [A, B].
                                          "Right", "Space", "Down", "Down", "Return",
                                          // B again onto the first row: [B, A, B].
                                          "Space", "Up", "Return",
                                          // Picked up and put back: nothing changes, the menu stays.
                                          "Space", "Escape",
                                          // Over the slots to the first entry, moved to the end: [A, B, B].
                                          "Right", "Right", "Right", "Right", "Right", "Down", "Space",
                                          "Down", "Down", "Down", "Return",
                                          // The last entry back onto the scene list: [A, B].
                                          "Space", "Left", "Return",
                                          // Out of the menu.
                                          "Escape"});
    const Played run = play(dir, input, 6000);
    ASSERT_EQ(run.process.exitCode, 0) << run.process.err;
    EXPECT_EQ(run.trace.find("k_S"), std::string::npos) << "a scene was played:\n" << run.trace;
    EXPECT_NE(run.trace.find("main:4@"), std::string::npos) << "the menu was not left:\n" << run.trace;

    const auto bytes = readWholeFile(dir / "kaiso.dat", kRecordSlotsFileSize);
    ASSERT_TRUE(bytes.has_value());
    RecollectionDefinition d;
    d.RecollectionTexts = {":L1", "*HEAD", "SCENE A", "SCENE B", "LOCKED", ":L2", "SCENE D", ":L3", ":END"};
    d.RecollectionScripts = {"", "", "SA", "SB", "SC", "", "SD", "", ""};
    const auto slots = parseRecordSlotsFile(*bytes, d);
    ASSERT_TRUE(slots.has_value()) << slots.error();
    const Playlist& list = slots->SlotPlaylists[0];
    EXPECT_EQ((std::vector<int>{list[0], list[1], list[2]}), (std::vector<int>{2, 3, 0}));
}

TEST(RecollectionRun, BadDefinitionLinesAreSaidOnceAndTheRestWorks) {
    test::FixtureGame game;
    addGame(game, ":SETTING\nL1,,L2\n:L1\n*Head\nScene A,SA\nno script\nScene B,SB\n:END\n");
    const fs::path dir = game.write();
    const Played run = play(dir, "500 move 40 175\n520 click left 40 175\n600 click left 40 175\n", 2000);
    ASSERT_EQ(run.process.exitCode, 0) << run.process.err;
    const std::string& err = run.process.err;
    EXPECT_NE(err.find("sys_flashbak:2:1: error: a category keeps at most 8 labels"), std::string::npos)
        << err;
    EXPECT_NE(err.find("sys_flashbak:6:1: error: a scene without a script name"), std::string::npos) << err;
    EXPECT_NE(err.find("labels that name no list show none: :L2"), std::string::npos) << err;
    EXPECT_NE(run.trace.find("k_SA:1@0"), std::string::npos) << run.trace;
}

} // namespace
} // namespace veskar
