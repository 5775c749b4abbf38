// Saving and loading through the engine's operations: a loaded game goes on
// exactly as the one that was saved, with its music; the player's names win;
// quick save; the list's slots, comments and deletion; and slot files that
// survive being killed mid-save.

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "core/files.h"
#include "save/slot_check.h"
#include "save/slot_file.h"
#include "save/slot_layout.h"
#include "saves_rig.h"
#include "script/registers.h"
#include "sound/sound_rig.h"

namespace veskar {
namespace {
using test::ScriptRig;
namespace fs = std::filesystem;

// Offset of the interpreter record in a slot file. word reads the record's index-th 32-bit word in
// host byte order, so word 26 is the resume position, as the hand-made file in slot_layout_test
// marks it.
constexpr std::size_t kRecord = 17570;

std::int32_t word(const std::vector<std::uint8_t>& b, std::size_t index) {
    std::int32_t v;
    std::memcpy(&v, b.data() + kRecord + index * 4, 4);
    return v;
}

// A short mono piece of music in the engine's compressed wave format.
std::vector<std::uint8_t> musicPiece() {
    // The buffer is a 48-byte header, written below, followed by one byte per frame, with every
    // byte first set to 0x80.
    constexpr std::uint32_t frames = 4410;
    std::vector<std::uint8_t> e(48 + frames, 0x80);
    std::memcpy(e.data(), "WADY", 4);
    e[5] = 1;
    const auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(e.data() + at, &v, 2); };
    const auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(e.data() + at, &v, 4); };
    put16(6, 1);
    put32(8, 2205);
    put32(12, frames);
    put32(16, frames);
    put32(20, frames * 2);
    put32(24, 0);
    put16(32, 1);
    put16(34, 1);
    put32(36, 22050);
    put32(40, 44100);
    put16(44, 2);
    put16(46, 16);
    return e;
}

void copySlot(Engine& from, Engine& to, int slot) {
    // The receiving rig's slot folder may not exist yet, so it is created before the copy, which
    // replaces any file already there.
    fs::create_directories(to.saves.folder().slotDir);
    fs::copy_file(from.saves.slotPath(slot), to.saves.slotPath(slot), fs::copy_options::overwrite_existing);
}

TEST(Saves, ALoadedGameGoesOnLikeTheOneThatWasSavedWithItsMusic) {
    const auto piece = musicPiece();
    ScriptRig original, loaded;
    // Both rigs get the same music entry, so the loaded game can start piece 5 again.
    original.entry("vk_bgm.vsk", "M05", piece);
    loaded.entry("vk_bgm.vsk", "M05", piece);
    test::startSavesGame(original);
    test::startSavesGame(loaded);
    original.engine().music.PlayMusicNumber(5);
    original.stepUntilClickWait();
    // The save is taken inside sub with music 5 playing, so the load has to restore a call stack
    // as well as the music.
    test::nextPage(original); // "in sub", one call deep
    ASSERT_EQ(original.engine().vars.S(reg::kCurrentMusic), 5);
    ASSERT_TRUE(original.engine().saves.saveGame(3, false));
    // Marks where the original's trace stands at the save, so that only what it runs afterwards is
    // compared.
    const std::size_t tracedBefore = original.trace().size();

    // The player renamed the heroine in the meantime.
    loaded.engine().settings.PlayerName = "Ayu";
    // The player's name and read mark 77 exist only on the loading side, which shows which side
    // wins after the load.
    loaded.engine().vars.readMarks.set(77);
    copySlot(original.engine(), loaded.engine(), 3);
    ASSERT_TRUE(loaded.engine().saves.loadGame(3, false));

    auto& engine = loaded.engine();
    EXPECT_EQ(engine.vars.S(reg::kCurrentMusic), 5) << "the music of the saved game plays";
    EXPECT_EQ(engine.music.CurrentMusic(), 5);
    // String slot 0 takes the player's name from the settings rather than from the saved game, and
    // kNamesChanged records that.
    EXPECT_EQ(engine.interp.stringSlot(0), "Ayu");
    EXPECT_EQ(engine.vars.S(reg::kNamesChanged), 1);
    EXPECT_TRUE(engine.vars.readMarks.test(77)) << "the read marks are the union";
    EXPECT_EQ(engine.interp.state().currentScript, "sub");
    EXPECT_EQ(engine.run.Busy, 0);
    EXPECT_TRUE(engine.run.ScriptRunning);

    // Three pages take both games through the end of sub, back into main and on to its last page.
    for (int page = 0; page < 3; ++page) {
        test::nextPage(original);
        test::nextPage(loaded);
    }
    // The loaded trace is compared from its first mention of sub, the script it resumed in,
    // against what the original ran after the save.
    EXPECT_EQ(loaded.trace().substr(loaded.trace().find("sub")), original.trace().substr(tracedBefore))
        << "both go on line by line alike";
    // V002 = V001 * 2 = 7 * 2 = 14 shows both the restored V001 and the return into main.
    EXPECT_EQ(engine.vars.V(2), 14);
}

TEST(Saves, TheLoopingEffectPlaysAgainUnlessItsCategoryIsSwitchedOff) {
    const auto wind = test::wadyOf(200);
    // Runs once with the effect category on at the loading side and once with it off; the loop is
    // expected to restart only when SE[2] is on.
    for (const bool switchedOn : {true, false}) {
        SCOPED_TRACE(switchedOn);
        ScriptRig original, loaded;
        original.entry("vk_se2.vsk", "SEH2WIND", wind);
        loaded.entry("vk_se2.vsk", "SEH2WIND", wind);
        test::startSavesGame(original);
        test::startSavesGame(loaded);
        original.engine().sound.seloop("SEH2WIND");
        ASSERT_EQ(original.engine().sound.state.LoopSoundName, "SEH2WIND");
        ASSERT_TRUE(original.engine().saves.saveGame(6, true));

        loaded.engine().settings.SE[2] = switchedOn ? 1 : 0;
        copySlot(original.engine(), loaded.engine(), 6);
        ASSERT_TRUE(loaded.engine().saves.loadGame(6, true));
        EXPECT_EQ(loaded.audio().looping(kLoopSlot), switchedOn);
        EXPECT_EQ(loaded.audio().isPlaying(kLoopSlot), switchedOn);
        EXPECT_EQ(loaded.engine().sound.state.LoopSoundName, "SEH2WIND")
            << "kept for the next save either way";
    }
}

// Every sound of the game left behind stops: the effect, the animation's
// sound, and the L key's own sound when the slot loaded plays none of its own.
TEST(Saves, LoadingStopsEverySound) {
    ScriptRig rig;
    // Three seconds' worth of samples at 22050 keeps both sounds playing when the load comes.
    rig.entry("vk_se0.vsk", "SE_LONG", test::wadyOf(3 * 22050));
    auto& engine = test::startSavesGame(rig);
    rig.stepUntilClickWait();
    // The save comes before the sounds start, so the slot holds none of them and the load has
    // nothing of its own to restart.
    ASSERT_TRUE(engine.saves.saveGame(25, true));
    engine.sound.PlaySoundByName("SE_LONG");
    engine.sound.PlayAnimationSound(test::wadyOf(3 * 22050));
    ASSERT_TRUE(rig.audio().isPlaying(kEffectSlot));
    ASSERT_TRUE(rig.audio().isPlaying(kAnimationSlot));
    ASSERT_TRUE(engine.saves.loadGame(25, true));
    EXPECT_FALSE(rig.audio().isPlaying(kEffectSlot));
    EXPECT_FALSE(rig.audio().isPlaying(kAnimationSlot));
}

TEST(Saves, AChoiceOnScreenResumesAtTheLineThatShowsIt) {
    ScriptRig rig;
    auto& engine = test::startSavesGame(rig);
    rig.stepUntilClickWait();
    // The expected values are taken once, before any case writes a slot file.
    const std::int32_t lineStart = engine.interp.state().lineStart;
    struct Case {
        const char* what;
        int choiceMode;
        std::int32_t backto;
        std::int32_t expected;
    } cases[] = {
        {"no choice: where the script stands", 0, 0, engine.interp.state().readPos},
        {"a choice: its line", 1, 0, lineStart},
        {"a choice with a backto point: that point", 1, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine.run.ChoiceMode = c.choiceMode;
        // Zero in the backto register means no backto point, as the second case shows.
        engine.vars.S(reg::kBacktoPoint) = c.backto;
        const auto bytes = writeSlotFile(engine, "x");
        EXPECT_EQ(word(bytes, 26), c.expected);
    }
}

TEST(Saves, QuickSaveWritesSlot99WithItsCommentAndTheNotice) {
    ScriptRig rig;
    auto& engine = test::startSavesGame(rig);
    rig.stepUntilClickWait();
    // The slot file is written once, whole, its comment in it: no moment
    // exists at which the new game stands in the slot without its comment.
    std::vector<std::pair<fs::path, std::string>> writes;
    // The hook records each write's comment, read as a C string from offset 96, and still writes
    // through writeFileAtomically so the save reaches the disk.
    engine.saves.writeFile = [&](const fs::path& path, std::span<const std::uint8_t> bytes) {
        writes.emplace_back(path, std::string(reinterpret_cast<const char*>(bytes.data() + 96)));
        return writeFileAtomically(path, bytes);
    };
    const std::uint32_t before = rig.host().clock().tickCount();
    engine.saves.quickSave();
    std::vector<std::string> slotWrites;
    for (const auto& [path, comment] : writes)
        if (path == engine.saves.slotPath(99)) slotWrites.push_back(comment);
    EXPECT_EQ(slotWrites, std::vector<std::string>{"Quick Save"});
    EXPECT_GT(rig.host().clock().tickCount(), before + 500) << "the notice was shown";
    const auto bytes = readWholeFile(engine.saves.slotPath(99), slot::kFileSize);
    ASSERT_TRUE(bytes);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes->data() + 96), "Quick Save");
    // A quick save leaves LastSaveSlot at its default of 0.
    EXPECT_EQ(engine.settingsSection->readInt("LastSaveSlot", 0), 0) << "slot 99 is not remembered";
}

TEST(Saves, TheLastSlotSavedIsRememberedFrom1To60) {
    ScriptRig rig;
    auto& engine = test::startSavesGame(rig);
    // The pairs run in order: 5 and 60 are remembered, while 61 is saved but leaves the 60 from
    // the step before, so the order of the pairs matters.
    for (const auto& [slot, remembered] : {std::pair{5, 5}, std::pair{60, 60}, std::pair{61, 60}}) {
        SCOPED_TRACE(slot);
        ASSERT_TRUE(engine.saves.saveGame(slot, true));
        EXPECT_EQ(engine.settingsSection->readInt("LastSaveSlot", 0), remembered);
    }
}

TEST(Saves, ASaveThatCannotBeWrittenTellsThePlayer) {
    ScriptRig rig;
    auto& engine = test::startSavesGame(rig);
    // A folder at the slot's path makes the file write fail.
    fs::create_directories(engine.saves.slotPath(8)); // a folder where the file should go
    const int boxes = rig.host().messageBoxCount();
    EXPECT_FALSE(engine.saves.saveGame(8, false));
    EXPECT_EQ(rig.host().messageBoxCount(), boxes + 1);
    EXPECT_EQ(engine.run.Busy, 0);
}

TEST(Saves, AMissingSlotLoadsNothingAndSaysNothing) {
    ScriptRig rig;
    auto& engine = test::startSavesGame(rig);
    const int boxes = rig.host().messageBoxCount();
    // A missing slot returns false without a message box, unlike a damaged file or an unwritable
    // save.
    EXPECT_FALSE(engine.saves.loadGame(12, false));
    EXPECT_EQ(rig.host().messageBoxCount(), boxes);
}

TEST(SaveList, SlotRangesAndTheRememberedRow) {
    ScriptRig rig;
    auto& engine = test::startSavesGame(rig);
    auto& list = engine.saves.list;
    list.open(0);
    // The load list, open(0), holds slots 01 to 99 with the quick save last.
    EXPECT_EQ(list.rows().size(), 99u);
    EXPECT_EQ(list.rows().back().slot, "99");
    // Selecting row 98, which is slot 99, then switching to the save list moves the selection to
    // that list's last row, 97.
    list.select(98);
    list.open(1);
    EXPECT_EQ(list.rows().size(), 98u) << "no quick-save row in the save list";
    EXPECT_EQ(list.selectedRow(), 97) << "row 99 becomes row 98";
    // An empty slot's row shows this Shift-JIS text where a date would be.
    EXPECT_EQ(list.rows()[0].date, test::sjis(" 未登録"));
}

TEST(SaveList, SaveCommentLoadAndDelete) {
    ScriptRig rig;
    auto& engine = test::startSavesGame(rig);
    engine.settings.AskFirst = 0; // the questions before a save is lost: save_questions_test
    rig.stepUntilClickWait();
    auto& list = engine.saves.list;

    list.open(0);
    list.select(2);
    // Row 2 is slot 3, still empty: loading it returns false, and a comment returns its text but
    // creates no file.
    EXPECT_FALSE(list.act("")) << "loading an empty slot keeps the list open";
    EXPECT_EQ(list.registerComment("x"), "x") << "an empty slot takes no comment";
    EXPECT_FALSE(fs::exists(engine.saves.slotPath(3)));

    list.open(1);
    list.select(2);
    int slotWrites = 0;
    // Counts only the writes to slot 3, and still writes them through.
    engine.saves.writeFile = [&](const fs::path& path, std::span<const std::uint8_t> bytes) {
        if (path == engine.saves.slotPath(3)) ++slotWrites;
        return writeFileAtomically(path, bytes);
    };
    EXPECT_TRUE(list.act("first"));
    EXPECT_EQ(slotWrites, 1) << "the game and its comment in one write";
    list.open(1);
    // The date comes from the fixed clock set in startSavesGame; the title column starts with a
    // space.
    EXPECT_EQ(list.rows()[2].date, "2026/12/10 09:00:00");
    EXPECT_EQ(list.rows()[2].title, " Chapter 1");
    EXPECT_EQ(list.rows()[2].comment, "first");
    list.select(2);
    EXPECT_EQ(list.commentText(), "first");
    EXPECT_TRUE(list.commentEnabled());
    EXPECT_EQ(list.thumbnail().width(), 160);

    const std::string longText(40, 'c');
    // 40 bytes go in, 30 come back, and the same 30 sit at offset 96 of the file.
    EXPECT_EQ(list.registerComment(longText), std::string(30, 'c')) << "cut to 30 bytes";
    const auto bytes = readWholeFile(engine.saves.slotPath(3), slot::kFileSize);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->data() + 96)), std::string(30, 'c'));

    list.open(0);
    list.select(2);
    // Slot 3 was saved at main's first page, so the load lands in main.
    EXPECT_TRUE(list.act(""));
    EXPECT_EQ(engine.interp.state().currentScript, "main");

    list.open(0);
    list.select(2);
    list.deleteSelected();
    EXPECT_FALSE(fs::exists(engine.saves.slotPath(3)));
    EXPECT_EQ(list.rows()[2].date, test::sjis(" 未登録"));
}

TEST(SaveList, HeadersSortAscendingThenDescending) {
    ScriptRig rig;
    auto& engine = test::startSavesGame(rig);
    auto& list = engine.saves.list;
    list.open(1);
    // Sorting the same column again flips the order. The save list holds 01 to 98, so descending
    // starts at 98.
    list.sortBy(0);
    EXPECT_EQ(list.rows().front().slot, "01");
    list.sortBy(0);
    EXPECT_EQ(list.rows().front().slot, "98");
    list.sortBy(0);
    EXPECT_EQ(list.rows().front().slot, "01");
}

// A child saves over and over while it is killed at random moments: every
// slot file left behind is the previous version or the new one, whole.
TEST(Saves, KilledWhileSavingAFileIsAlwaysWholeAndLoads) {
    ScriptRig rig;
    auto& engine = test::startSavesGame(rig);
    rig.stepUntilClickWait();
    // A first complete save makes sure slot 1 exists before any child is killed, even one killed
    // during its own first save.
    ASSERT_TRUE(engine.saves.saveGame(1, true));
    // checkSlotFile learns script sizes through this callback, which gives nullopt for a script
    // the game lacks.
    const auto scriptSize = [&](std::string_view name) -> std::optional<std::size_t> {
        const auto bytes = engine.scripts.LoadScript(name);
        return bytes ? std::optional(bytes->size()) : std::nullopt;
    };
    // A fixed seed makes the kill delays the same on every run.
    std::mt19937 random(11);
    constexpr int kKills = 200;
    int versionsSeen = 0;
    std::int32_t lastVersion = -1;
    for (int kill = 0; kill < kKills; ++kill) {
        // The child is a copy of this process and its engine. It saves slot 1 in an endless loop
        // and never leaves the loop until it is killed.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (std::int32_t version = 0;; ++version) {
                // kill * 1000000 + version gives every save, across all children, a different
                // V500, so a changed value in the file shows a newer save landed.
                engine.vars.V(500) = kill * 1000000 + version;
                engine.saves.saveGame(1, true);
            }
        }
        ::usleep(1000 + random() % 40000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        const auto bytes = readWholeFile(engine.saves.slotPath(1), slot::kFileSize);
        ASSERT_TRUE(bytes) << "after kill " << kill;
        ASSERT_EQ(bytes->size(), 220738u) << "after kill " << kill;
        ASSERT_TRUE(checkSlotFile(*bytes, scriptSize)) << "after kill " << kill;
        std::int32_t v;
        // V500 sits at 1280 + 500 * 4 in the V block, just as V001 sits at 1280 + 4 in the
        // hand-made file.
        std::memcpy(&v, bytes->data() + 1280 + 500 * 4, 4);
        // Counts changes between one read and the next; more than ten shows saves kept landing
        // between kills.
        if (v != lastVersion) ++versionsSeen;
        lastVersion = v;
    }
    EXPECT_GT(versionsSeen, 10) << "the children did save";
    EXPECT_TRUE(engine.saves.loadGame(1, true));
    RecordProperty("kills", kKills);
    RecordProperty("versionsSeen", versionsSeen);

    // The next start clears away what killed saves left half written.
    engine.saves.openSaveFolder();
    for (const auto& entry : fs::directory_iterator(engine.saves.folder().slotDir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

} // namespace
} // namespace veskar
