// The settings file of headless runs: what cannot be read as one is said
// once, left as it is, and the settings live in memory for the run.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "backends/headless/ini_settings_store.h"
#include "core/files.h"
#include "support/test_support.h"

namespace veskar {
namespace {

namespace fs = std::filesystem;

// Each message ends with a newline, so this counts the lines written.
std::size_t lineCount(const std::string& s) { return static_cast<std::size_t>(std::ranges::count(s, '\n')); }

// Each case puts something at the settings path that cannot be read as a file; one stderr line
// over construction and three writes shows the problem is said once, not once per write.
TEST(IniSettingsStore, AFileThatCannotBeReadIsSaidOnceAndLeftAsItIs) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* said;
    } cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "is a folder, not a file"},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "is not a regular file"},
        {"a 2 GB sparse file",
         [](const fs::path& p) {
             std::ofstream(p) << "[A]\nkey=1\n";
             // Writes a small valid file, then grows it to 2 GiB without writing data, well past
             // the 1048576-byte limit.
             fs::resize_file(p, 2ull << 30);
         },
         "more than the 1048576 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const fs::path path = dir.path() / "settings.ini";
        c.make(path);
        // Kind and size are taken before the store opens the path, so the checks below show it was
        // left untouched; a path that is not a regular file gets size 0.
        const auto kind = fileStatus(path).kind;
        const auto size = fs::is_regular_file(path) ? fs::file_size(path) : 0;

        testing::internal::CaptureStderr();
        IniSettingsStore store(path);
        for (int i = 0; i < 3; ++i)
            store.write("Software\\Maker", "game", "Vol" + std::to_string(i), "5");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(lineCount(err), 1u) << err;
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        EXPECT_NE(err.find("kept for this run only"), std::string::npos) << err;
        // The last of the three writes can still be read back from memory.
        EXPECT_EQ(store.read("Software\\Maker", "game", "Vol2"), "5") << "kept in memory";
        EXPECT_EQ(fileStatus(path).kind, kind);
        if (kind == FileKind::Regular) {
            EXPECT_EQ(fs::file_size(path), size);
        }
    }
}

TEST(IniSettingsStore, LinesWithoutAnEqualsSignAreSaidInOneLine) {
    test::TempDir dir;
    const fs::path path = dir.path() / "settings.ini";
    std::ofstream(path) << "[Software\\Maker\\game]\nVol1=3\ngarbage\nmore garbage\n\x01\x02\nVol2=4\n";
    testing::internal::CaptureStderr();
    IniSettingsStore store(path);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "veskar: " + path.string() + ":3: ignoring 3 lines without '=' (this one and later ones)\n");
    EXPECT_EQ(store.read("Software\\Maker", "game", "Vol1"), "3");
    EXPECT_EQ(store.read("Software\\Maker", "game", "Vol2"), "4");
}

TEST(IniSettingsStore, AWriteThatFailsIsSaidOnce) {
    test::TempDir dir;
    // The folder the file should go in is a file: no write can succeed.
    std::ofstream(dir.path() / "not-a-folder") << "x";
    // The store is built before the capture starts, so the captured line comes from the writes
    // alone.
    IniSettingsStore store(dir.path() / "not-a-folder" / "settings.ini");
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i)
        store.write("Software\\Maker", "game", "Vol1", std::to_string(i));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lineCount(err), 1u) << err;
    EXPECT_NE(err.find("settings not saved"), std::string::npos) << err;
}

} // namespace
} // namespace veskar
