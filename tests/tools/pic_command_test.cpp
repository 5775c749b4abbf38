// vsktool pic and the picture folders of vsktool build, run as a program.

#include <gtest/gtest.h>

#include <fstream>

#include "archive/archives.h"
#include "backends/headless/png_writer.h"
#include "core/byte_reader.h"
#include "core/files.h"
#include "graphics/jpeg_decoder.h"
#include "graphics/packed_picture.h"
#include "support/test_support.h"

namespace veskar {
namespace {

namespace fs = std::filesystem;
using test::runVsktool;
using test::TempDir;

// Builds a w by h picture whose colour changes with position. Red rises 20 per column and green 30
// per row, and blue flips between 0 and 255 like a checkerboard, so neighbouring pixels always
// differ. For example, pixel (2, 1) gets (40, 30, 255) because 2 + 1 is odd.
Picture sample(int w, int h) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, makeColour(x * 20, y * 30, (x + y) % 2 ? 255 : 0));
    return p;
}

// A bottom-up 24-bit BMP.
void writeBmp(const Picture& p, const fs::path& path) {
    // BMP rows are padded to a multiple of four bytes; a row of 39 bytes, for example, gives (39 +
    // 3) & ~3 = 40.
    const std::uint32_t stride = (static_cast<std::uint32_t>(p.rowBytes()) + 3) & ~3u;
    ByteWriter w;
    for (std::uint8_t b : {'B', 'M'})
        w.u8(b);
    // The file size is the 14-byte file header plus the 40-byte info header (54 in all), plus
    // every padded row.
    w.u32(54 + stride * static_cast<std::uint32_t>(p.height()));
    // The two reserved 16-bit fields are written together as one zero u32.
    w.u32(0);
    // Pixel data starts right after the 54 header bytes.
    w.u32(54);
    w.u32(40);
    w.u32(static_cast<std::uint32_t>(p.width()));
    // A positive height marks the rows as stored bottom-up, which is why the loop below writes the
    // last row first.
    w.u32(static_cast<std::uint32_t>(p.height()));
    // One plane at 24 bits per pixel, with no palette, so the pixels follow the headers directly.
    w.u16(1);
    w.u16(24);
    // Six zero fields: no compression, image size, both resolutions, colours used and important
    // colours.
    for (int i = 0; i < 6; ++i)
        w.u32(0);
    for (int r = p.height() - 1; r >= 0; --r) {
        w.bytes({p.row(r), static_cast<std::size_t>(p.rowBytes())});
        // Pads each row with zero bytes up to the stride.
        for (std::uint32_t i = static_cast<std::uint32_t>(p.rowBytes()); i < stride; ++i)
            w.u8(0);
    }
    // Callers pass nested paths such as VK_GRA3/ev01.BMP, so the folders must exist before the
    // write.
    fs::create_directories(path.parent_path());
    // An ASSERT in a void helper returns only from the helper on failure, and the calling test
    // carries on.
    ASSERT_TRUE(writeFileAtomically(path, w.data()));
}

void writePicturePng(const Picture& p, const fs::path& path) {
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(writePng(p, path));
}

std::expected<Picture, std::string> decodeFile(const fs::path& path) {
    // The read is capped at 256 MiB (256 << 20), and a read error is passed on as its text.
    auto bytes = readWholeFile(path, 256ull << 20);
    if (!bytes) return std::unexpected(bytes.error());
    return DecodePackedPicture(*bytes);
}

TEST(VsktoolPic, EncodeAndDecodeRoundTrip) {
    TempDir dir;
    const fs::path d = dir.path();
    const Picture picture = sample(13, 7);
    writePicturePng(picture, d / "in.png");
    writeBmp(picture, d / "in.bmp");

    // Both inputs write to the same out.pak and back.png, so each pass overwrites the files of the
    // pass before.
    for (const char* input : {"in.png", "in.bmp"}) {
        SCOPED_TRACE(input);
        const auto encode = runVsktool({"pic", "encode", (d / input).string(), (d / "out.pak").string()});
        ASSERT_EQ(encode.exitCode, 0) << encode.err;
        auto packed = decodeFile(d / "out.pak");
        ASSERT_TRUE(packed.has_value()) << packed.error();
        // The encoder must be lossless: the packed picture must equal the source pixel for pixel,
        // whether the source was PNG or BMP.
        EXPECT_EQ(*packed, picture);

        const auto decode =
            runVsktool({"pic", "decode", (d / "out.pak").string(), (d / "back.png").string()});
        ASSERT_EQ(decode.exitCode, 0) << decode.err;
        auto back = readPng(d / "back.png");
        ASSERT_TRUE(back.has_value()) << back.error();
        EXPECT_EQ(*back, picture);
    }
}

// A JPEG is lossy: the decoded picture must keep the size and stay close to
// the source, colour by colour, and decode-to-PNG must accept it too.
TEST(VsktoolPic, JpegFromPngAndBmp) {
    TempDir dir;
    const fs::path d = dir.path();
    // A smooth gradient with constant red, in place of the checkerboard from sample, so the lossy
    // result can be held to a tight bound.
    Picture picture(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setPixel(x, y, makeColour(200, 40 + x * 2, 30 + y * 3));
    writePicturePng(picture, d / "in.png");
    writeBmp(picture, d / "in.bmp");

    for (const char* input : {"in.png", "in.bmp"}) {
        SCOPED_TRACE(input);
        const auto run = runVsktool({"pic", "jpeg", (d / input).string(), (d / "out.jpg").string()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        auto bytes = readWholeFile(d / "out.jpg", 256ull << 20);
        ASSERT_TRUE(bytes.has_value());
        auto decoded = DecodeJpeg(*bytes);
        ASSERT_TRUE(decoded.has_value()) << decoded.error();
        ASSERT_EQ(decoded->width(), 64);
        ASSERT_EQ(decoded->height(), 48);
        // Takes the largest absolute difference over every byte of every row, 64 * 3 bytes per
        // row.
        int worst = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64 * 3; ++x)
                worst = std::max(worst, std::abs(decoded->row(y)[x] - picture.row(y)[x]));
        // No byte may be off by more than 12 out of 255.
        EXPECT_LE(worst, 12);

        // Only the exit code is checked here; the JPEG pixels were compared above.
        const auto back = runVsktool({"pic", "decode", (d / "out.jpg").string(), (d / "back.png").string()});
        ASSERT_EQ(back.exitCode, 0) << back.err;
    }
}

TEST(VsktoolPic, ErrorsAndUsage) {
    TempDir dir;
    const fs::path d = dir.path();
    // Forty bytes of 0x11 form neither a valid packed picture nor a PNG.
    ASSERT_TRUE(writeFileAtomically(d / "junk.pak", std::vector<std::uint8_t>(40, 0x11)));
    ASSERT_TRUE(writeFileAtomically(d / "junk.png", std::vector<std::uint8_t>(40, 0x11)));
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* err;
    };
    // Bad input files must exit with 1 and bad usage with 2, and stderr must hold the listed text;
    // a file error names the file.
    const Case cases[] = {
        {{"pic", "decode", (d / "junk.pak").string(), (d / "x.png").string()}, 1, "bytes per pixel"},
        {{"pic", "encode", (d / "junk.png").string(), (d / "x.pak").string()}, 1, "junk.png"},
        {{"pic", "encode", (d / "missing.bmp").string(), (d / "x.pak").string()}, 1, "missing.bmp"},
        {{"pic"}, 2, "missing 'encode', 'decode' or 'jpeg'"},
        {{"pic", "jpeg", (d / "junk.png").string(), (d / "x.jpg").string()}, 1, "junk.png"},
        {{"pic", "squash", "a", "b"}, 2, "unknown action"},
        {{"pic", "encode", "a"}, 2, "takes an input and an output"},
    };
    for (const auto& c : cases) {
        const auto result = runVsktool(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args.back();
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    }
    // Failed runs must leave no output picture behind.
    EXPECT_FALSE(fs::exists(d / "x.png"));
    EXPECT_FALSE(fs::exists(d / "x.jpg"));
}

TEST(VsktoolPic, BuildEncodesPictureFolders) {
    TempDir dir;
    const fs::path src = dir.path() / "src";
    const fs::path out = dir.path() / "game";
    const Picture bg = sample(9, 5), ev = sample(4, 4);
    fs::create_directories(src / "vk_data");
    // A minimal main.txt holding a backslash and a newline, so the build has a script.
    ASSERT_TRUE(writeFileAtomically(src / "vk_data/main.txt", std::vector<std::uint8_t>{'\\', '\n'}));
    writePicturePng(bg, src / "vk_gra/bg01.png");
    // An upper-case folder and extension, still expected to be encoded and found as ev01.
    writeBmp(ev, src / "VK_GRA3/ev01.BMP");
    // Starts with the JPEG marker bytes FF D8 but is not a real JPEG; the build must store it byte
    // for byte without decoding it.
    const std::vector<std::uint8_t> jpeg{0xFF, 0xD8, 'n', 'o', 't', ' ', 'c', 'h', 'e', 'c', 'k', 'e', 'd'};
    fs::create_directories(src / "vk_gjp");
    ASSERT_TRUE(writeFileAtomically(src / "vk_gjp/photo.jpg", jpeg));

    const auto build = runVsktool({"build", src.string(), out.string()});
    ASSERT_EQ(build.exitCode, 0) << build.err;

    Archives archives(out);
    archives.LoadScriptIndexes();
    archives.OpenArchives({}, "NULL");
    // Finds a picture entry by name and decodes it; not found becomes an error, so the comparisons
    // below fail rather than crash.
    const auto load = [&](std::string_view name) -> std::expected<Picture, std::string> {
        const auto found = archives.FindEntry(search::kPictures, name);
        if (!found) return std::unexpected("not found");
        return DecodePackedPicture(*archives.readEntry(*found));
    };
    // value_or(Picture()) turns a failed load into an empty picture that compares unequal.
    EXPECT_EQ(load("bg01").value_or(Picture()), bg);
    EXPECT_EQ(load("ev01").value_or(Picture()), ev);
    const auto photo = archives.FindEntry(search::kPictures, "photo");
    ASSERT_TRUE(photo.has_value());
    // The JPEG goes to its own archive set instead of being re-encoded as a packed picture.
    EXPECT_EQ(photo->set, ArchiveSet::JpegPictures);
    EXPECT_EQ(*archives.readEntry(*photo), jpeg);
}

} // namespace
} // namespace veskar
