// The QSettings store: where a game's values live, CP932 in and out, written
// at once, and key paths from game data kept inside our folder.

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "backends/qt/qt_settings_store.h"
#include "core/files.h"
#include "core/sjis.h"

namespace veskar {
namespace {

TEST(QtSettingsStore, ValuesRoundTripAsCp932AndAreWrittenAtOnce) {
    QTemporaryDir root;
    QtSettingsStore store(root.path().toStdString());
    // Names and values cross the store's interface as CP932 bytes, so the test builds them from
    // UTF-8 literals with sjisText.
    const std::string name = sjisText("PlayerName");
    const std::string value = sjisText("春日 ひかり");
    store.write("Software\\Brinmark", "pell", name, value);
    store.write("Software\\Brinmark", "pell", "Vol1", "-1200");

    // The backslash-separated key path becomes folders under root/veskar, and the section name
    // becomes the file name with .ini added.
    const QString file = root.path() + "/veskar/Software/Brinmark/pell.ini";
    EXPECT_EQ(store.location("Software\\Brinmark", "pell"), file);
    ASSERT_TRUE(QFile::exists(file)); // no separate save step

    // Another reader of the file sees Unicode text.
    QSettings ini(file, QSettings::IniFormat);
    // A plain QSettings reader gets Unicode text back for the CP932 value the store was given.
    EXPECT_EQ(ini.value("PlayerName").toString(), QString::fromUtf8("春日 ひかり"));

    // A fresh store (the next run) reads the same bytes back.
    QtSettingsStore again(root.path().toStdString());
    EXPECT_EQ(again.read("Software\\Brinmark", "pell", name), value);
    EXPECT_EQ(again.read("Software\\Brinmark", "pell", "Vol1"), "-1200");
    // A key that was never written and a section whose file does not exist both read as nullopt.
    EXPECT_EQ(again.read("Software\\Brinmark", "pell", "Vol2"), std::nullopt);
    EXPECT_EQ(again.read("Software\\Brinmark", "other", "Vol1"), std::nullopt);
}

TEST(QtSettingsStore, SeveralValuesAreWrittenTogether) {
    QTemporaryDir root;
    QtSettingsStore store(root.path().toStdString());
    // writeAll puts a batch of name/value pairs into one section; a new store then finds each of
    // them, the CP932 name and value included.
    store.writeAll("Software\\Brinmark", "pell",
                   {{"GV00", "7"}, {"GV01", "-3"}, {sjisText("PlayerName"), sjisText("ひかり")}});
    QtSettingsStore again(root.path().toStdString());
    EXPECT_EQ(again.read("Software\\Brinmark", "pell", "GV00"), "7");
    EXPECT_EQ(again.read("Software\\Brinmark", "pell", "GV01"), "-3");
    EXPECT_EQ(again.read("Software\\Brinmark", "pell", sjisText("PlayerName")), sjisText("ひかり"));
}

TEST(QtSettingsStore, KeyPathsFromGameDataStayInsideTheSettingsFolder) {
    QTemporaryDir root;
    QtSettingsStore store(root.path().toStdString());
    const QString base = root.path() + "/veskar/";
    struct Case {
        const char* keyPath;
        const char* section;
        QString expected;
    };
    // '..', '.' and empty components (from doubled or trailing separators) are dropped from the
    // key path, so the first case ends at base/etc. Separators inside a section name become '_',
    // giving .._x_y.ini. An empty key path and section fall back to base/default.ini.
    const Case cases[] = {
        {"..\\..\\etc", "game", base + "etc/game.ini"},
        {"Software/./Maker\\\\", "game", base + "Software/Maker/game.ini"},
        {"Software", "..\\x/y", base + "Software/.._x_y.ini"},
        {"", "", base + "default.ini"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store.location(c.keyPath, c.section), c.expected) << c.keyPath << " / " << c.section;
        store.write(c.keyPath, c.section, "Seen", "0");
        EXPECT_TRUE(QFile::exists(c.expected)) << c.expected.toStdString();
    }
}

TEST(QtSettingsStore, TextThatCp932CannotHoldReadsAsMissing) {
    QTemporaryDir root;
    const QString file = root.path() + "/veskar/M/g.ini";
    {
        // QSettings writes the file when this block ends and the object is destroyed, so the file
        // is on disk before the store opens it.
        QSettings ini(file, QSettings::IniFormat);
        // The emoji has no CP932 form while the katakana path has one, so the first reads as
        // missing and the second comes back as CP932 bytes.
        ini.setValue("FontName", QString::fromUtf8("😀"));
        ini.setValue("CDDir", QString::fromUtf8("D:\\ゲーム"));
    }
    QtSettingsStore store(root.path().toStdString());
    EXPECT_EQ(store.read("M", "g", "FontName"), std::nullopt); // the default applies
    EXPECT_EQ(store.read("M", "g", "CDDir"), sjisText("D:\\ゲーム"));
}

// A folder, a FIFO or a huge file where a game's INI file goes is said once,
// never opened (a FIFO would block) nor written over; the values live in
// memory for the run.
TEST(QtSettingsStore, AFileThatCannotBeSettingsIsLeftAloneAndSaidOnce) {
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* said;
    } cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directories(p); }, "is a folder, not a file"},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "is not a regular file"},
        {"a 2 GB sparse file",
         [](const fs::path& p) {
             std::ofstream(p) << "[General]\nVol1=1\n";
             // 2ull << 30 is 2147483648 bytes. resize_file extends the small INI to that size,
             // well past the 1048576-byte limit.
             fs::resize_file(p, 2ull << 30);
         },
         "more than the 1048576 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        QtSettingsStore store(root.path().toStdString());
        const fs::path file = store.location("Software\\Brinmark", "pell").toStdString();
        fs::create_directories(file.parent_path());
        c.make(file);
        // The kind is taken before any store call, so the end of the loop can check that the
        // object was neither replaced nor removed.
        const FileKind kind = fileStatus(file).kind;

        testing::internal::CaptureStderr();
        EXPECT_EQ(store.read("Software\\Brinmark", "pell", "Vol1"), std::nullopt);
        for (int i = 0; i < 3; ++i)
            store.write("Software\\Brinmark", "pell", "Vol1", std::to_string(i));
        const std::string err = testing::internal::GetCapturedStderr();
        // One read and three writes together must print exactly one line, so the problem is
        // reported once per store and not on every call.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        // The last of the three writes, "2", is read back from memory, since the file took none of
        // them.
        EXPECT_EQ(store.read("Software\\Brinmark", "pell", "Vol1"), "2");
        EXPECT_EQ(fileStatus(file).kind, kind) << "left as it was";
    }
}

} // namespace
} // namespace veskar
