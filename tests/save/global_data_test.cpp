// The global data file: its checksum, the merge with what is in memory, a
// damaged file kept aside, and where the files go when the game folder is
// not writable.

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/files.h"
#include "save/global_data.h"
#include "save/save_folder.h"
#include "saves_rig.h"
#include "script/command_table.h"

namespace veskar {
namespace {
using test::ScriptRig;
namespace fs = std::filesystem;

// The checksum worked out bit by bit, without a table.
std::uint32_t bitwiseChecksum(std::string_view bytes) {
    // The register starts at 1234 rather than all ones, and is returned as it stands, with no
    // final inversion.
    std::uint32_t c = 1234;
    for (unsigned char b : bytes) {
        c ^= b;
        // Each byte is folded in one bit at a time: shift right, and when the bit shifted out was
        // set, XOR in the constant.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ ((c & 1) ? 0xEDB88320u : 0);
    }
    return c;
}

// Views the string's bytes as uint8 without copying, so the string must outlive the span.
std::span<const std::uint8_t> bytesOf(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(GlobalData, TheChecksumStartsAt1234WithoutAFinalInversion) {
    EXPECT_EQ(globalDataChecksum({}), 1234u);
    // The usual CRC-32 of "123456789" is 0xCBF43926; started at all ones and
    // inverted at the end, this kernel gives it too.
    for (std::string_view text :
         {std::string_view("123456789"), std::string_view("a"), std::string_view("\0\0\0\xFF", 4)}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(globalDataChecksum(bytesOf(text)), bitwiseChecksum(text));
    }
    // A long all-zero buffer checks the table-driven function over far more than a few bytes.
    std::vector<std::uint8_t> zeros(10880, 0);
    EXPECT_EQ(globalDataChecksum(zeros), bitwiseChecksum(std::string(10880, '\0')));
}

// rig is declared before engine, so it is built first and startSavesGame can use it; swapping the
// two members would start the game on an unbuilt rig.
struct GlobalRig {
    ScriptRig rig;
    Engine& engine = test::startSavesGame(rig);
    fs::path file() const { return engine.saves.folder().dataDir / "save0.dat"; }
    // Reads at most kFileSize bytes and dereferences the result, so the file must exist when this
    // is called.
    std::vector<std::uint8_t> read() const { return *readWholeFile(file(), global::kFileSize); }
};

TEST(GlobalData, StartUpWritesAFileWithItsChecksumAndKaiso) {
    GlobalRig g;
    const auto bytes = g.read();
    ASSERT_EQ(bytes.size(), 10884u);
    EXPECT_TRUE(globalDataValid(bytes));
    EXPECT_EQ(fileSize(g.engine.saves.folder().dataDir / "kaiso.dat"), 2640u);
    EXPECT_EQ(g.engine.saves.folder().dataDir, g.engine.options.gameDir);
}

TEST(GlobalData, BitsAreMergedWithOrAndNeverLowered) {
    GlobalRig g;
    auto& vars = g.engine.vars;
    vars.E.set(5);
    vars.gallery.set(100);
    vars.recollection.set(7);
    vars.readMarks.set(80000);
    g.engine.saves.saveGlobals(false);
    // Another run of the game forgot them all and learnt others.
    vars.E.clearAll();
    vars.gallery.clearAll();
    vars.recollection.clearAll();
    vars.readMarks.clearAll();
    vars.E.set(6);
    // This save ORs the file's bits into memory before writing, so the bits cleared in memory come
    // back from the file and E006 joins them.
    g.engine.saves.saveGlobals(false);
    EXPECT_TRUE(vars.E.test(5));
    EXPECT_TRUE(vars.E.test(6));
    EXPECT_TRUE(vars.gallery.test(100));
    EXPECT_TRUE(vars.recollection.test(7));
    EXPECT_TRUE(vars.readMarks.test(80000));
    const auto bytes = g.read();
    EXPECT_TRUE(globalDataValid(bytes));
    // E005 and E006 are bits 5 and 6 of byte 0: 0x20 | 0x40 = 0x60. Read mark 80000 is bit 0 of
    // byte 80000 / 8 = 10000 in the area that starts at 640.
    EXPECT_EQ(bytes[0], 0x60) << "E005 and E006 in the file";
    EXPECT_EQ(bytes[640 + 10000], 0x01) << "read mark 80000";
}

TEST(GlobalData, TheSpriteCounterIsReadAtStartUpAndWrittenOtherwise) {
    GlobalRig g;
    g.engine.scene.spriteChanges = 41;
    g.engine.saves.saveGlobals(false);
    auto bytes = g.read();
    EXPECT_EQ(bytes[380], 41);
    g.engine.scene.spriteChanges = 0;
    // With true, as at start-up, the counter comes from the file. Memory held 0 and the file 41,
    // so memory ends at 41.
    g.engine.saves.saveGlobals(true);
    EXPECT_EQ(g.engine.scene.spriteChanges, 41);
}

TEST(GlobalData, ADamagedFileIsKeptAsideAndTheReadMarksStartAgain) {
    struct Case {
        const char* what;
        std::size_t size;
        bool flipAByte;
    } cases[] = {
        {"a wrong checksum", 10884, true}, {"a short file", 10000, false}, {"an empty file", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GlobalRig g;
        auto& vars = g.engine.vars;
        vars.E.set(3);
        vars.readMarks.set(12);
        g.engine.saves.saveGlobals(false);
        auto bytes = g.read();
        // Flipping one bit keeps the length at 10884 but breaks the checksum. The other two cases
        // cut the file instead, and in the first case the resize changes nothing.
        if (c.flipAByte) bytes[700] ^= 0x01;
        bytes.resize(c.size);
        ASSERT_TRUE(writeFileAtomically(g.file(), bytes));

        // This save finds the file invalid. The damaged bytes are kept as save0.dat.damaged, the
        // read marks are cleared, the E bits in memory stay, and a valid file is written in its
        // place.
        g.engine.saves.saveGlobals(false);
        EXPECT_FALSE(vars.readMarks.test(12)) << "the read marks start again";
        EXPECT_TRUE(vars.E.test(3)) << "what is in memory stays";
        fs::path aside = g.file();
        aside += ".damaged";
        EXPECT_EQ(*readWholeFile(aside, 1 << 20), bytes) << "the damaged file is kept for recovery";
        EXPECT_TRUE(globalDataValid(g.read()));
    }
}

TEST(GlobalData, GameclrAndClosingTheWindowWriteIt) {
    GlobalRig g;
    g.engine.vars.E.set(1);
    g.engine.interp.commands.runCommand(*commandNumber("gameclr"), "*gameclr");
    // E001 is bit 1 of byte 0, giving 0x02; adding E002 on closing gives 0x02 | 0x04 = 0x06.
    EXPECT_EQ(g.read()[0], 0x02) << "gameclr";
    g.engine.vars.E.set(2);
    EXPECT_TRUE(g.engine.FormCloseQuery());
    EXPECT_EQ(g.read()[0], 0x06) << "closing";
}

TEST(GlobalData, AFileThatWouldNotChangeIsNotWrittenAgain) {
    GlobalRig g;
    g.engine.vars.E.set(4);
    g.engine.saves.saveGlobals(false);
    const fs::path kaiso = g.engine.saves.folder().dataDir / "kaiso.dat";
    struct stat before {
    }, kaisoBefore{};
    ASSERT_EQ(stat(g.file().c_str(), &before), 0);
    ASSERT_EQ(stat(kaiso.c_str(), &kaisoBefore), 0);
    // A write replaces the file: a new file under the name shows it.
    g.engine.saves.saveGlobals(true);
    g.engine.saves.saveGlobals(false);
    struct stat after {
    }, kaisoAfter{};
    ASSERT_EQ(stat(g.file().c_str(), &after), 0);
    ASSERT_EQ(stat(kaiso.c_str(), &kaisoAfter), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "nothing new to write";
    EXPECT_EQ(kaisoAfter.st_ino, kaisoBefore.st_ino) << "the recollection slots did not change";
    g.engine.vars.E.set(5);
    g.engine.saves.saveGlobals(false);
    ASSERT_EQ(stat(g.file().c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "a new bit is written";
    // E004 and E005 give 0x10 | 0x20 = 0x30.
    EXPECT_EQ(g.read()[0], 0x30);
}

TEST(GlobalData, TheGValuesGoToTheSettings) {
    GlobalRig g;
    g.engine.vars.G(0) = 12;
    g.engine.vars.G(9) = -4;
    g.engine.saves.saveGlobals(false);
    // G values are stored in the settings as GV plus a two-digit index, so G(9) lands under GV09.
    EXPECT_EQ(g.engine.settingsSection->readInt("GV00", 0), 12);
    EXPECT_EQ(g.engine.settingsSection->readInt("GV09", 0), -4);
}

TEST(SaveFolder, AGameFolderThatCannotBeWrittenSendsSavesToTheUserDataFolder) {
    test::TempDir game, home;
    const auto writable = chooseSaveFolder(game.path(), "demo", home.path());
    EXPECT_FALSE(writable.fallback);
    EXPECT_EQ(writable.slotDir, game.path() / "save");

    // The check leaves nothing behind, and clears away what a check that was
    // killed halfway left: a probe named after a process that is gone.
    const pid_t gone = fork();
    // The child exits at once and is reaped, which leaves a pid with no process for the stale
    // probe's name.
    if (gone == 0) _exit(0);
    ::waitpid(gone, nullptr, 0);
    const fs::path stale = game.path() / "save" / (".veskar-probe" + std::to_string(gone));
    std::ofstream(stale) << "";
    const fs::path keep = game.path() / "save" / "notes.txt";
    std::ofstream(keep) << "mine";
    chooseSaveFolder(game.path(), "demo", home.path());
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(game.path() / "save"))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"notes.txt"});

    // "save" taken by a plain file: nothing can be written there (even by root).
    test::TempDir blocked;
    // With a plain file named save, the slot folder cannot be made, so every case falls back to a
    // folder under home/veskar.
    std::ofstream(blocked.path() / "save") << "x";
    struct Case {
        std::string id;
        fs::path expected;
    } cases[] = {{"demo", home.path() / "veskar" / "demo"},
                 {"", home.path() / "veskar" / "game"},
                 {"../x", home.path() / "veskar" / ".._x"}};
    // An empty id becomes game, and '/' in an id becomes '_', so ../x gives .._x and stays inside
    // home/veskar.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto folder = chooseSaveFolder(blocked.path(), c.id, home.path());
        EXPECT_TRUE(folder.fallback);
        EXPECT_EQ(folder.dataDir, c.expected);
        EXPECT_EQ(folder.slotDir, c.expected / "save");
    }
}

} // namespace
} // namespace veskar
