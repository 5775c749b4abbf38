// vsktool anim and the frame folders of vsktool build, run as a program.

#include <gtest/gtest.h>

#include "backends/headless/png_writer.h"
#include "core/files.h"
#include "graphics/animation_entry.h"
#include "graphics/jpeg_decoder.h"
#include "support/test_support.h"

namespace veskar {
namespace {

namespace fs = std::filesystem;
using test::runVsktool;
using test::TempDir;

// Frames 000 ... 003 of 64 x 48: the first grey, the next two with a small
// square moved along, the last the same as the one before.
void writeFrames(const fs::path& folder) {
    // Parent folders are made first so that callers can pass a folder that does not exist yet; the
    // PNG writes below go straight into it.
    fs::create_directories(folder);
    for (int n = 0; n < 4; ++n) {
        Picture p(64, 48);
        p.fill(makeColour(90, 90, 90));
        // Frame 0 stays plain grey, and every later frame gets an 8 x 8 square in rows 10 ... 17
        // starting at x = 8 * min(n, 2): n = 1 gives 8, while n = 2 and n = 3 both give 16, so
        // frame 3 is pixel for pixel the same as frame 2.
        if (n > 0) {
            const int at = 8 * std::min(n, 2);
            for (int y = 10; y < 18; ++y)
                for (int x = at; x < at + 8; ++x)
                    p.setPixel(x, y, makeColour(250, 200, 0));
        }
        // "%03d.png" gives names such as "000.png": seven characters and the NUL, well inside the
        // 16-byte buffer.
        char name[16];
        std::snprintf(name, sizeof name, "%03d.png", n);
        // A failed ASSERT here returns only from this helper, so the test that called it goes on
        // to run.
        ASSERT_TRUE(writePng(p, folder / name));
    }
}

TEST(VsktoolAnim, FramesBecomeFullPatchAndCatchUpFrames) {
    TempDir dir;
    writeFrames(dir.path() / "frames");
    const fs::path out = dir.path() / "walk.anim";
    const auto built =
        runVsktool({"anim", "build", (dir.path() / "frames").string(), out.string(), "--period", "40"});
    ASSERT_EQ(built.exitCode, 0) << built.err;
    EXPECT_NE(built.err.find("4 frames of 64 x 48 every 40 ms (2 patches, 1 unchanged)"), std::string::npos)
        << built.err;
    // The read is capped at 256 MiB (256 << 20 bytes).
    const auto bytes = readWholeFile(out, 256ull << 20);
    ASSERT_TRUE(bytes.has_value());
    const auto entry = parseAnimationEntry(*bytes, bytes->size());
    ASSERT_TRUE(entry.has_value()) << entry.error();
    // Frame 0 is kind 0, the two changed frames are kind 1 and the unchanged last frame is kind 2,
    // which fits "2 patches, 1 unchanged" in the build output.
    EXPECT_EQ(entry->kind, (std::vector<std::int16_t>{0, 1, 1, 2}));
    // Frame 1 changes only the square at (8, 10); frame 2 moves it on, so its
    // patch covers both places.
    EXPECT_EQ(entry->fx[1], 8);
    EXPECT_EQ(entry->fy[1], 10);
    // Frame 2's patch starts at x = 8 because the square leaves 8 ... 15 and lands on 16 ... 23;
    // that makes it 16 wide and 8 high (rows 10 ... 17).
    EXPECT_EQ(entry->fx[2], 8);
    // The patch is decoded from the bytes at the offset and size the entry gives for frame 2.
    const auto patch = DecodeJpeg(std::span(*bytes).subspan(entry->offset[2], entry->size[2]));
    ASSERT_TRUE(patch.has_value());
    EXPECT_EQ(patch->width(), 16);
    EXPECT_EQ(patch->height(), 8);

    // `anim info` on the same file must describe the frame 1 patch by its place and report the
    // catch-up count.
    const auto info = runVsktool({"anim", "info", out.string()});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("1 patch at 8,10"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("3 catch-up"), std::string::npos) << info.out;
}

TEST(VsktoolAnim, BuildTurnsFrameFoldersIntoEntriesAndRefusesMixedSizes) {
    TempDir dir;
    const fs::path source = dir.path() / "source";
    fs::create_directories(source / "vk_data");
    // The script names WALK so that the build has an animation to take from vk_anim/WALK.
    const std::string_view script = "*anim WALK,0,0,1\n";
    ASSERT_TRUE(writeFileAtomically(source / "vk_data" / "main.txt",
                                    {reinterpret_cast<const std::uint8_t*>(script.data()), script.size()}));
    writeFrames(source / "vk_anim" / "WALK");
    const auto built = runVsktool({"build", source.string(), (dir.path() / "game").string()});
    ASSERT_EQ(built.exitCode, 0) << built.err;
    // A successful build writes the vk_anim.vsk archive into the game folder.
    EXPECT_TRUE(fs::exists(dir.path() / "game" / "vk_anim.vsk"));

    // Adding a fifth frame of 10 x 10 next to the 64 x 48 ones must make the next build stop with
    // exit status 1 and name the first frame's size.
    ASSERT_TRUE(writePng(Picture(10, 10), source / "vk_anim" / "WALK" / "004.png"));
    const auto refused = runVsktool({"build", source.string(), (dir.path() / "game2").string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("the first frame is 64 x 48"), std::string::npos) << refused.err;
}

// period.txt is one whole number: anything else in it is refused in one line
// rather than read up to where the digits stop.
TEST(VsktoolAnim, APeriodFileIsReadAsOneWholeNumber) {
    // The cases accept 60000 (the top of the range) and leading spaces with a CRLF ending. They
    // refuse trailing letters, a space between the digits, a minus sign, zero, 60001, a number too
    // big for any integer and an empty file.
    const struct {
        const char* text;
        const char* period; // what build says, or "" when refused
    } cases[] = {
        {"60000\n", "every 60000 ms"},
        {"  80\r\n", "every 80 ms"},
        {"60000abc", ""},
        {"60 000", ""},
        {"-5", ""},
        {"0", ""},
        {"60001", ""},
        {"99999999999999999999", ""},
        {"", ""},
    };
    TempDir dir;
    writeFrames(dir.path() / "frames");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string_view text = c.text;
        // period.txt is rewritten on each pass, and every build writes to the same output path, so
        // each result depends only on the current text.
        ASSERT_TRUE(writeFileAtomically(dir.path() / "frames" / "period.txt",
                                        {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}));
        const auto built =
            runVsktool({"anim", "build", (dir.path() / "frames").string(), (dir.path() / "out").string()});
        // An empty expected period string marks a case that must be refused.
        if (*c.period) {
            EXPECT_EQ(built.exitCode, 0) << built.err;
            EXPECT_NE(built.err.find(c.period), std::string::npos) << built.err;
        } else {
            EXPECT_EQ(built.exitCode, 1);
            // The whole of stderr is compared, which proves that a refusal is this one line and
            // nothing more.
            EXPECT_EQ(built.err, "vsktool: " + (dir.path() / "frames" / "period.txt").string() +
                                     ": not a period of 1 ... 60000 ms (one whole number)\n");
        }
    }
}

} // namespace
} // namespace veskar
