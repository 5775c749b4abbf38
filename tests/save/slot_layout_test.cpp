// The slot file byte for byte, against a file put together here from the
// offsets of the layout, and the checks that refuse damaged files.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>

#include "core/files.h"
#include "save/slot_check.h"
#include "save/slot_file.h"
#include "save/slot_layout.h"
#include "saves_rig.h"
#include "script/interpreter.h"

namespace veskar {
namespace {
using test::ScriptRig;

using Bytes = std::vector<std::uint8_t>;

// Writes v as four little-endian bytes, whatever the host's byte order.
void put32(Bytes& b, std::size_t at, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}
// Copies the text without a terminator; the text ends only where a zero byte already follows it in
// the buffer.
void putText(Bytes& b, std::size_t at, std::string_view text) {
    std::memcpy(b.data() + at, text.data(), text.size());
}
// Reads four little-endian bytes back as a signed value.
std::int32_t get32(const Bytes& b, std::size_t at) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(b[at + static_cast<std::size_t>(i)]) << (8 * i);
    return static_cast<std::int32_t>(u);
}

constexpr std::size_t kRecord = 17570; // the interpreter record
constexpr std::size_t kNames = 33874;  // the names record

// A game stopped in "sub" called from "main", with a value in each block.
Bytes handMadeSlotFile() {
    // Every block starts at zero, so only the values set below differ from an empty game.
    Bytes b(220738, 0);
    putText(b, 0, "2026/12/10 09:00:00  Chapter 1");
    putText(b, 96, "a comment");
    // Flags are one bit each, lowest bit first. Bit 1 of byte 1 is 8 + 1 = F009. In the same way,
    // 0x10 in byte 2 is bit 4, 16 + 4 = read mark 20, and 0x01 in byte 3 is T024.
    b[128 + 1] = 0x02;             // F009
    // V and S values are 32-bit words: V001 at 1280 + 1 * 4, and S050 at 5280 + 50 * 4 = 5280 +
    // 200.
    put32(b, 1280 + 4, 7);         // V001
    put32(b, 5280 + 200, 3);       // S050
    b[6080 + 2] = 0x10;            // read mark 20
    b[16320 + 3] = 0x01;           // T024
    put32(b, kRecord + 0, 1);      // call depth
    put32(b, kRecord + 4, 58);     // return offset of call 0
    put32(b, kRecord + 13 * 4, 1); // ClickWaitKind: a page end
    put32(b, kRecord + 17 * 4, 6); // textColumn
    put32(b, kRecord + 18 * 4, 1); // textRow
    put32(b, kRecord + 21 * 4, 2); // backlog entries
    // Backlog entries lie 70 bytes apart (entry 1 at 17826 + 70). A write position of 140 = 2 * 70
    // is therefore the start of the entry after the two written.
    put32(b, kRecord + 22 * 4, 140);
    put32(b, kRecord + 23 * 4, 1); // ScriptRunning
    put32(b, kRecord + 24 * 4, 1); // needLine
    put32(b, kRecord + 25 * 4, 8);
    put32(b, kRecord + 26 * 4, 17); // resume after "in sub\n\\\n"
    put32(b, kRecord + 27 * 4, 45);
    putText(b, 17826, "Mina");               // backlog entry 0
    putText(b, 17826 + 70, "in sub");        // backlog entry 1
    putText(b, kNames + 0, "main");          // call 0's script
    putText(b, kNames + 270, "sub");         // currentScript
    putText(b, kNames + 300, "sub");         // loadedScript
    putText(b, kNames + 330, "S800");        // background
    putText(b, kNames + 480, "SE_LOOP");     // looping effect
    putText(b, kNames + 510, "V0001");       // last voice
    putText(b, kNames + 540, "Mina");        // name plate
    // String slots are 64 bytes each, starting at 34898.
    putText(b, 34898 + 3 * 64, "Mina");      // string slot 3
    putText(b, 34898 + 9 * 64, "Chapter 1"); // string slot 9
    // Page grid rows lie 100 bytes apart from 35538, so this text is row 1, whose first byte is
    // later checked to be 'i'.
    putText(b, 35538 + 100, "in sub");       // page grid row 1
    return b;
}

TEST(SlotLayout, AHandMadeFileLoadsIntoTheFieldsItsOffsetsName) {
    ScriptRig rig;
    auto& engine = test::startSavesGame(rig);
    const Bytes file = handMadeSlotFile();
    // The callback tells the check that main is 100 bytes and every other script 45. Return offset
    // 58 then lies inside main, and the resume at 17 inside sub.
    ASSERT_TRUE(checkSlotFile(file, [](std::string_view name) {
        return std::optional<std::size_t>(name == "main" ? 100 : 45); // the call returns to main at 58
    }));
    // readSlotFile fills the engine and returns the resume position, the line wanted and the
    // running flag; they are put into the interpreter by hand below before the file is written
    // again.
    const auto resume = readSlotFile(file, engine);
    ASSERT_TRUE(resume) << resume.error();

    const auto& st = engine.interp.state();
    EXPECT_TRUE(engine.vars.F.test(9));
    EXPECT_EQ(engine.vars.V(1), 7);
    EXPECT_EQ(engine.vars.S(50), 3);
    EXPECT_TRUE(engine.vars.readMarks.test(20));
    EXPECT_TRUE(engine.vars.T.test(24));
    EXPECT_EQ(st.callDepth, 1);
    EXPECT_EQ(st.callStack[0].returnOffset, 58);
    EXPECT_EQ(st.callStack[0].script, "main");
    EXPECT_EQ(st.currentScript, "sub");
    EXPECT_EQ(st.loadedScript, "sub");
    EXPECT_EQ(engine.run.ClickWaitKind, 1);
    EXPECT_EQ(engine.layout.state().textColumn, 6);
    EXPECT_EQ(engine.layout.state().textRow, 1);
    EXPECT_EQ(engine.backlog.LogLineCount, 2);
    EXPECT_EQ(engine.backlog.LogWritePos, 140);
    EXPECT_EQ(resume->readPos, 17);
    EXPECT_EQ(engine.scene.bgName, "S800");
    EXPECT_EQ(engine.sound.state.LoopSoundName, "SE_LOOP");
    EXPECT_EQ(engine.sound.state.LastVoiceName, "V0001");
    EXPECT_EQ(st.nameplateText, "Mina");
    EXPECT_EQ(engine.interp.stringSlot(3), "Mina");
    EXPECT_EQ(engine.interp.stringSlot(9), "Chapter 1");
    EXPECT_EQ(engine.layout.state().pageGrid[1][0], 'i');

    // Written again (resuming where the file said), every byte before the thumbnail is the hand-made one
    // (but the comment, which a save leaves empty).
    engine.interp.state().readPos = resume->readPos;
    engine.interp.state().needLine = resume->needLine;
    engine.run.ScriptRunning = resume->scriptRunning;
    // The header text passed is the same string the hand-made file holds at offset 0.
    Bytes again = writeSlotFile(engine, "2026/12/10 09:00:00  Chapter 1");
    Bytes expected = file;
    // The comment field, 32 bytes from offset 96, is cleared in the expected bytes because
    // writeSlotFile leaves it empty.
    std::fill_n(expected.begin() + 96, 32, std::uint8_t{0});
    // Bytes from 163138 on are the thumbnail, taken from the scene, so both files are cut there.
    again.resize(163138);
    expected.resize(163138);
    for (std::size_t i = 0; i < again.size(); ++i)
        ASSERT_EQ(again[i], expected[i]) << "first difference at offset " << i;
}

TEST(SlotLayout, ALogLineBegunAfter200IsNotTakenFromTheGameBeforeTheLoad) {
    ScriptRig rig;
    auto& engine = test::startSavesGame(rig);
    auto& log = engine.backlog;
    // 200 closed entries and then an open "stale text" fill the log before the load.
    for (int i = 0; i < 200; ++i) {
        log.append("line");
        log.closeLogEntry();
    }
    log.append("stale text");
    Bytes file = handMadeSlotFile();
    put32(file, kRecord + 21 * 4, 200);
    // 200 entries of 70 bytes put the position 5 bytes into entry 200, the one being written.
    put32(file, kRecord + 22 * 4, 200 * 70 + 5); // five bytes into the line being written
    ASSERT_TRUE(readSlotFile(file, engine));
    EXPECT_EQ(log.LogLineCount, 200);
    // After the load the partial entry is empty rather than holding the stale text from before,
    // and the next append starts it afresh.
    EXPECT_EQ(log.currentText(), "");
    log.append("new");
    EXPECT_EQ(log.currentText(), "new");
}

TEST(SlotLayout, TheThumbnailIsTheSceneShrunkToAFifthRowsFromTheTop) {
    ScriptRig rig;
    auto& engine = test::startSavesGame(rig);
    Picture& scene = engine.pictures.sceneBuffer;
    scene.fill(makeColour(10, 20, 30));
    for (int x = 0; x < 800; ++x)
        scene.setPixel(x, 0, makeColour(255, 0, 0)); // a red top row
    const Bytes file = writeSlotFile(engine, "x");
    ASSERT_EQ(file.size(), 220738u);
    const std::size_t thumbnail = 163138;
    // Thumbnail pixels are stored blue, green, red. An average of five rows would give red (255 +
    // 4 * 10) / 5 = 59, so 255 and blue 0 show the first thumbnail row takes the scene's top row
    // as is.
    EXPECT_EQ(file[thumbnail + 0], 0);   // blue
    EXPECT_EQ(file[thumbnail + 2], 255); // red: the top row comes first
    // A row is 160 pixels * 3 bytes = 480 bytes.
    const std::size_t secondRow = thumbnail + 480;
    EXPECT_EQ(file[secondRow + 0], 30);
    EXPECT_EQ(file[secondRow + 1], 20);
    EXPECT_EQ(file[secondRow + 2], 10);
    // The last byte is the red of the bottom-right pixel, since 163138 + 160 * 120 * 3 = 220738,
    // the file size.
    EXPECT_EQ(file.back(), 10);
}

TEST(SlotLayout, TheHeaderHoldsDateTitleAndMapMark) {
    ScriptRig rig;
    auto& engine = test::startSavesGame(rig);
    rig.stepUntilClickWait();
    ASSERT_TRUE(engine.saves.saveGame(4, true));
    auto file = readWholeFile(engine.saves.slotPath(4), slot::kFileSize);
    ASSERT_TRUE(file);
    // The header is the date, two spaces and the title, ending in a zero byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->data())), "2026/12/10 09:00:00  Chapter 1");
    EXPECT_EQ((*file)[94], 0);
    EXPECT_EQ((*file)[95], 0);
    EXPECT_EQ((*file)[96], 0) << "no comment yet";

    // In map navigation the header gains "(Map)", while record word 14, the screen mode, is
    // written as 0.
    engine.run.ScreenMode = 4; // map navigation
    ASSERT_TRUE(engine.saves.saveGame(4, true));
    file = readWholeFile(engine.saves.slotPath(4), slot::kFileSize);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->data())),
              "2026/12/10 09:00:00  Chapter 1(Map)");
    EXPECT_EQ(get32(*file, kRecord + 14 * 4), 0) << "saved as normal play";
}

// Damaged slot files: each is refused whole and the game goes on untouched.
TEST(SlotLayout, DamagedFilesAreRefusedAndChangeNothing) {
    ScriptRig rig;
    auto& engine = test::startSavesGame(rig);
    rig.stepUntilClickWait();
    // The save is taken one page in, inside sub, so the file holds a call to check.
    test::nextPage(rig);
    ASSERT_TRUE(engine.saves.saveGame(1, true));
    const Bytes good = *readWholeFile(engine.saves.slotPath(1), slot::kFileSize);
    // Moving on makes the running game differ from the file, so a load that was applied only in
    // part would show.
    test::nextPage(rig); // the game moves on from the saved point

    ASSERT_EQ(get32(good, kRecord), 1) << "saved one call deep";
    ASSERT_EQ(get32(good, kRecord + 14 * 4), 0) << "saved in play";
    // The real size of main, used for a return offset one byte past its end.
    const std::size_t mainSize = engine.scripts.LoadScript("main")->size();
    // Builds a damage that writes the given screen mode into record word 14.
    const auto screenMode = [](std::int32_t mode) {
        return std::function<void(Bytes&)>([mode](Bytes& b) { put32(b, kRecord + 14 * 4, mode); });
    };

    // The seed makes the noise the same on every run.
    std::mt19937 random(7);
    Bytes noise(good.size());
    for (auto& byte : noise)
        byte = static_cast<std::uint8_t>(random());

    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }},
        {"cut short", [](Bytes& b) { b.resize(b.size() - 1); }},
        {"too long", [](Bytes& b) { b.push_back(0); }},
        {"half a file", [](Bytes& b) { b.resize(110000); }},
        {"call depth 10", [](Bytes& b) { put32(b, kRecord, 10); }},
        {"negative call depth", [](Bytes& b) { put32(b, kRecord, -1); }},
        {"a negative wait", [](Bytes& b) { put32(b, kRecord + 11 * 4, -1); }},
        {"click wait kind 3", [](Bytes& b) { put32(b, kRecord + 13 * 4, 3); }},
        {"201 backlog entries", [](Bytes& b) { put32(b, kRecord + 21 * 4, 201); }},
        {"backlog write position past its entry", [](Bytes& b) { put32(b, kRecord + 22 * 4, 14000); }},
        {"resume past the script", [](Bytes& b) { put32(b, kRecord + 26 * 4, 100000); }},
        {"negative resume", [](Bytes& b) { put32(b, kRecord + 26 * 4, -5); }},
        {"line start past the script", [](Bytes& b) { put32(b, kRecord + 25 * 4, 1 << 30); }},
        {"return position out of range",
         [](Bytes& b) {
             put32(b, kRecord, 1);
             put32(b, kRecord + 4, -9);
         }},
        {"screen mode 2", screenMode(2)},
        {"screen mode 3, a roll", screenMode(3)},
        {"screen mode 4, the map", screenMode(4)},
        {"screen mode 5, the staff roll", screenMode(5)},
        {"screen mode 6, the gallery", screenMode(6)},
        {"screen mode 7, a scroll", screenMode(7)},
        {"screen mode 10", screenMode(10)},
        {"screen mode INT_MIN", screenMode(INT32_MIN)},
        {"a wait of an hour and a tick", [](Bytes& b) { put32(b, kRecord + 11 * 4, kLongestWaitTicks + 1); }},
        {"a wait of INT_MAX", [](Bytes& b) { put32(b, kRecord + 11 * 4, INT32_MAX); }},
        {"a typing delay of an hour and a tick",
         [](Bytes& b) { put32(b, kRecord + 12 * 4, kLongestWaitTicks + 1); }},
        {"a typing delay of INT_MAX", [](Bytes& b) { put32(b, kRecord + 12 * 4, INT32_MAX); }},
        {"a negative typing delay", [](Bytes& b) { put32(b, kRecord + 12 * 4, INT32_MIN); }},
        {"a current script that is not in the game", [](Bytes& b) { putText(b, kNames + 270, "gone\0"); }},
        {"a caller that is not in the game", [](Bytes& b) { putText(b, kNames + 0, "gone\0"); }},
        {"a caller with no name", [](Bytes& b) { b[kNames + 0] = 0; }},
        {"a return position past its caller's end",
         [&](Bytes& b) { put32(b, kRecord + 4, static_cast<std::int32_t>(mainSize) + 1); }},
        {"a script that is not in the game", [](Bytes& b) { putText(b, kNames + 300, "nosuch\0"); }},
        {"no script", [](Bytes& b) { b[kNames + 300] = 0; }},
        {"a script name without its end", [](Bytes& b) { std::memset(b.data() + kNames + 300, 'A', 30); }},
        {"a sprite list without its end", [](Bytes& b) { std::memset(b.data() + kNames + 360, 'A', 60); }},
        {"a string slot without its end", [](Bytes& b) { std::memset(b.data() + 34898, 'A', 64); }},
        {"a line without its end", [](Bytes& b) { std::memset(b.data() + 31826, 'A', 2048); }},
        {"random bytes", [&](Bytes& b) { b = noise; }},
    };
    // A snapshot of the running game as slot bytes, compared after each refused load.
    const Bytes before = writeSlotFile(engine, "x");
    const std::string traceBefore = rig.trace();
    // Each refused load must add exactly one message box, so the expected count rises by one per
    // case.
    int boxes = rig.host().messageBoxCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages a fresh copy of the good file and writes it to slot 2, which leaves
        // slot 1 intact.
        Bytes damaged = good;
        c.damage(damaged);
        ASSERT_TRUE(writeFileAtomically(engine.saves.slotPath(2), damaged));
        EXPECT_FALSE(engine.saves.loadGame(2, false));
        EXPECT_EQ(rig.host().messageBoxCount(), ++boxes) << "the player is told";
        EXPECT_EQ(writeSlotFile(engine, "x"), before) << "the running game is untouched";
        EXPECT_EQ(engine.run.Busy, 0);
    }
    // An unchanged trace shows that no refused load ran any script.
    EXPECT_EQ(rig.trace(), traceBefore);
    EXPECT_TRUE(engine.saves.loadGame(1, true)) << "the good file still loads";
}

// Files saved with the message window hidden, in the recollection menu or
// during the page recall resume in play, and the script goes on.
TEST(SlotLayout, ModesThatGiveWayResumeInPlay) {
    const struct {
        const char* what;
        std::int32_t mode;
    } cases[] = {{"play", 0}, {"window hidden", 1}, {"recollection", 8}, {"page recall", 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptRig rig;
        auto& engine = test::startSavesGame(rig);
        rig.stepUntilClickWait();
        test::nextPage(rig); // "in sub"
        ASSERT_TRUE(engine.saves.saveGame(1, true));
        Bytes file = *readWholeFile(engine.saves.slotPath(1), slot::kFileSize);
        put32(file, kRecord + 14 * 4, c.mode);
        ASSERT_TRUE(writeFileAtomically(engine.saves.slotPath(1), file));
        test::nextPage(rig); // the game moves on
        ASSERT_TRUE(engine.saves.loadGame(1, true));
        EXPECT_EQ(engine.run.ScreenMode, 0);
        test::nextPage(rig);
        const auto& row = engine.layout.state().pageGrid[1];
        // One page after the load comes sub's second page, where [$3] is shown as slot 3's "Mina".
        EXPECT_NE(std::string(row.begin(), row.end()).find("more Mina"), std::string::npos)
            << "the page after the saved one";
    }
}

// A saved music number at the ends of int loads: the number that fades
// music out is negated without overflow.
TEST(SlotLayout, SavedMusicNumbersAtTheEndsOfIntLoad) {
    // Both ends of int32, plus the value just above the minimum.
    for (const std::int32_t music : {INT32_MIN, INT32_MIN + 1, INT32_MAX}) {
        SCOPED_TRACE(music);
        ScriptRig rig;
        auto& engine = test::startSavesGame(rig);
        rig.stepUntilClickWait();
        ASSERT_TRUE(engine.saves.saveGame(1, true));
        Bytes file = *readWholeFile(engine.saves.slotPath(1), slot::kFileSize);
        put32(file, 5280 + 5 * 4, music); // S005, the music playing
        ASSERT_TRUE(writeFileAtomically(engine.saves.slotPath(1), file));
        ASSERT_TRUE(engine.saves.loadGame(1, true));
        // A negative number must leave S005 at 0; for INT32_MAX only a successful load is checked.
        if (music < 0) {
            EXPECT_EQ(engine.vars.S(5), 0) << "a fade of nothing leaves no music";
        }
    }
}

// A real save made while the window is hidden loads into play.
TEST(SlotLayout, ASaveMadeWithTheWindowHiddenLoadsIntoPlay) {
    ScriptRig rig;
    auto& engine = test::startSavesGame(rig);
    rig.stepUntilClickWait();
    engine.vars.S(28) = 1; // the game lets the player hide the window
    engine.window.HideMessageWindow();
    ASSERT_EQ(engine.run.ScreenMode, 1);
    ASSERT_TRUE(engine.saves.saveGame(1, true));
    // The window is shown again before loading, so the mode seen afterwards is the load's doing.
    engine.window.ShowHiddenWindow();
    ASSERT_TRUE(engine.saves.loadGame(1, true));
    EXPECT_EQ(engine.run.ScreenMode, 0);
    // One page after the load reaches the call into sub, which the loadedScript check then shows.
    test::nextPage(rig);
    EXPECT_EQ(engine.interp.state().loadedScript, "sub") << "the script went on";
}

} // namespace
} // namespace veskar
