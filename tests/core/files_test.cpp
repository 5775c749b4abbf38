// Whole files read from disk: a FIFO, a folder or a file larger than its
// reader takes is refused at once, before anything is allocated; damaged
// files kept aside never replace one another.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>

#include "core/files.h"
#include "support/test_support.h"

namespace veskar {
namespace {

namespace fs = std::filesystem;

std::string textOf(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(Files, WholeFilesAreRefusedByKindAndSizeBeforeTheyAreRead) {
    test::TempDir dir;
    const fs::path file = dir.path() / "file";
    const fs::path fifo = dir.path() / "fifo";
    const fs::path folder = dir.path() / "folder";
    const fs::path sparse = dir.path() / "sparse";
    std::ofstream(file) << "12345";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder);
    std::ofstream(sparse).close();
    fs::resize_file(sparse, 2ull << 30);

    const struct {
        fs::path path;
        std::uint64_t most;
        const char* said; // part of the refusal, or "" when read
    } cases[] = {
        {file, 5, ""},
        {file, 1ull << 40, ""},
        {file, 4, "holds 5 bytes, more than the 4 bytes it may hold"},
        {fifo, 100, "is not a regular file (a FIFO, socket or device)"},
        {folder, 100, "is a folder, not a file"},
        {sparse, 1 << 20, "holds 2147483648 bytes, more than the 1048576 bytes it may hold"},
        {dir.path() / "none", 100, "cannot open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string() + " " + std::to_string(c.most));
        const auto start = std::chrono::steady_clock::now();
        const auto read = readWholeFile(c.path, c.most);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        if (!*c.said) {
            ASSERT_TRUE(read.has_value()) << read.error();
            EXPECT_EQ(textOf(*read), "12345");
            continue;
        }
        ASSERT_FALSE(read.has_value());
        EXPECT_NE(read.error().find(c.said), std::string::npos) << read.error();
        EXPECT_NE(read.error().find(c.path.string()), std::string::npos) << read.error();
        EXPECT_EQ(read.error().find('\n'), std::string::npos);
    }

    // A range of a FIFO or a folder is refused as the whole is, without waiting.
    for (const fs::path& path : {fifo, folder})
        EXPECT_FALSE(readFileRange(path, 0, 1).has_value());
    EXPECT_EQ(textOf(*readFileRange(file, 1, 3)), "234");
    EXPECT_FALSE(readFileRange(file, 3, 3).has_value());

    EXPECT_EQ(fileStatus(fifo).kind, FileKind::Other);
    EXPECT_EQ(fileStatus(folder).kind, FileKind::Folder);
    EXPECT_EQ(fileStatus(sparse).size, 2ull << 30);
    EXPECT_EQ(fileStatus(dir.path() / "none").kind, FileKind::Missing);
}

TEST(Files, DamagedFilesKeptAsideAreNumberedAndOnlyTheNewestKept) {
    test::TempDir dir;
    const fs::path data = dir.path() / "save0.dat";
    // Seven damages in turn, each a file naming its turn.
    for (int turn = 1; turn <= 7; ++turn) {
        std::ofstream(data) << "damage " << turn;
        const auto kept = keepDamagedFile(data, 5);
        ASSERT_TRUE(kept.has_value()) << kept.error();
        EXPECT_EQ(kept->filename(), "save0.dat.damaged");
        EXPECT_FALSE(fs::exists(data));
    }
    const struct {
        const char* name;
        const char* holds; // "" when it must not exist
    } expected[] = {
        {"save0.dat.damaged", "damage 7"},   {"save0.dat.damaged.1", "damage 6"},
        {"save0.dat.damaged.2", "damage 5"}, {"save0.dat.damaged.3", "damage 4"},
        {"save0.dat.damaged.4", "damage 3"}, {"save0.dat.damaged.5", ""},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        if (*e.holds)
            EXPECT_EQ(test::readText(dir.path() / e.name), e.holds);
        else
            EXPECT_FALSE(fs::exists(dir.path() / e.name));
    }

    // A folder in place is moved aside as a file is.
    fs::create_directory(data);
    const auto kept = keepDamagedFile(data, 5);
    ASSERT_TRUE(kept.has_value()) << kept.error();
    EXPECT_TRUE(fs::is_directory(*kept));
    EXPECT_EQ(test::readText(dir.path() / "save0.dat.damaged.1"), "damage 7");
}

} // namespace
} // namespace veskar
