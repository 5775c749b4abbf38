/*
 * Moves pictures between files and veskar::Picture: author PNG or BMP files in, stored entries
 * (JPEG or packed) decoded, and PNG files out. decodePng has two paths. When a mask side is asked
 * for and the PNG has alpha, it reads BGRA and turns the transparency into a mask with
 * withAlphaMask; otherwise it reads BGR with transparent pixels laid over black. readSourcePicture
 * chooses the mask side from the file's stem and chooses the decoder from its extension.
 * writePngFile encodes in two passes: the first finds the size, the second fills a buffer of that
 * size, and the result is written atomically.
 */
#include "picture_files.h"

#include <png.h>

#include <optional>

#include "alpha_mask.h"

#include "core/files.h"
#include "core/sjis.h"
#include "graphics/bmp_reader.h"
#include "graphics/jpeg_decoder.h"
#include "graphics/packed_picture.h"
#include "tool_support.h"

namespace vsktool {

namespace fs = std::filesystem;

namespace {

// Upper-cases the extension, dot included, so ".png", ".Png" and ".PNG" all compare equal to
// ".PNG".
std::string extensionOf(const fs::path& path) { return veskar::upperAscii(path.extension().string()); }

std::expected<veskar::Picture, std::string> decodePng(std::span<const std::uint8_t> bytes,
                                                      std::optional<MaskSide> alphaMask, std::string* note) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // The begin step reads only the header; on failure libpng's own message becomes the error.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return std::unexpected(std::string(image.message));
    // The mask path is taken only when a side is given and the PNG really has an alpha channel. A
    // PNG without alpha falls through to the plain path even when a side is given.
    if (alphaMask && (image.format & PNG_FORMAT_FLAG_ALPHA)) {
        image.format = PNG_FORMAT_BGRA;
        // The product is taken in 64 bits so it cannot wrap: 65535 x 65535 x 6 is about 2.6e10.
        // The check runs before any buffer is allocated. This path counts 6 bytes a pixel, the
        // plain path 3.
        if (std::uint64_t{image.width} * image.height * 6 > veskar::kMaxPackedPictureBytes) {
            // After a successful begin, each early return frees libpng's image state.
            png_image_free(&image);
            return std::unexpected("picture too large");
        }
        std::vector<std::uint8_t> bgra(std::size_t{image.width} * image.height * 4);
        // The row stride is width x 4 bytes of BGRA.
        if (!png_image_finish_read(&image, nullptr, bgra.data(), static_cast<png_int_32>(image.width * 4),
                                   nullptr)) {
            png_image_free(&image);
            return std::unexpected(std::string(image.message));
        }
        const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
        auto picture = withAlphaMask(bgra, w, h, *alphaMask);
        // The note is filled only on the mask path, so on the other paths the caller's string is
        // left as it was.
        if (note)
            *note = "transparency made into a mask: " + std::to_string(picture.width()) + " x " +
                    std::to_string(picture.height()) + ", the mask on the " +
                    (*alphaMask == MaskSide::Right ? "right half" : "bottom half");
        return picture;
    }
    // Transparent pixels are composed over black: engine pictures have no alpha.
    image.format = PNG_FORMAT_BGR;
    if (std::uint64_t{image.width} * image.height * 3 > veskar::kMaxPackedPictureBytes) {
        png_image_free(&image);
        return std::unexpected("picture too large");
    }
    veskar::Picture picture(static_cast<int>(image.width), static_cast<int>(image.height));
    // Output without alpha makes libpng lay each pixel over this background, so transparent pixels
    // come out black.
    png_color black{0, 0, 0};
    // Decodes straight into the Picture's own buffer, with rowBytes as the stride.
    if (!png_image_finish_read(&image, &black, picture.bytes().data(), picture.rowBytes(), nullptr)) {
        png_image_free(&image);
        return std::unexpected(std::string(image.message));
    }
    return picture;
}

} // namespace

bool isSourcePicture(const fs::path& path) {
    const std::string ext = extensionOf(path);
    // Only the extension decides, so a PNG named .bmp goes to the BMP reader.
    return ext == ".PNG" || ext == ".BMP";
}

std::expected<veskar::Picture, std::string> readSourcePicture(const fs::path& path, bool alphaToMask,
                                                              std::string* note) {
    auto bytes = veskar::readWholeFile(path, kMaxPictureSource);
    if (!bytes) return std::unexpected(bytes.error());
    std::optional<MaskSide> side;
    if (alphaToMask) {
        const std::string stem = veskar::upperAscii(path.stem().string());
        // Only the stems SYS_TW and SYS_TW1 get the mask below the picture; every other name gets
        // it on the right. So sys_tw.png is Bottom and b_hana.png is Right.
        side = stem == "SYS_TW" || stem == "SYS_TW1" ? MaskSide::Bottom : MaskSide::Right;
    }
    // BMP files never go through decodePng, so they never get a mask or a note.
    auto picture = extensionOf(path) == ".BMP" ? veskar::ReadBmp(*bytes) : decodePng(*bytes, side, note);
    if (!picture) return std::unexpected(path.string() + ": " + picture.error());
    return picture;
}

std::expected<veskar::Picture, std::string> decodeStoredPicture(std::span<const std::uint8_t> bytes) {
    // FF D8 is the JPEG start-of-image marker; everything else goes to the packed-picture decoder,
    // which reports what is wrong with a damaged entry.
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) return veskar::DecodeJpeg(bytes);
    return veskar::DecodePackedPicture(bytes);
}

std::expected<void, std::string> writePngFile(const veskar::Picture& picture, const fs::path& path) {
    // An empty picture is refused before libpng is called.
    if (picture.empty()) return std::unexpected("an empty picture cannot be written as PNG");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width());
    image.height = static_cast<png_uint_32>(picture.height());
    image.format = PNG_FORMAT_BGR;
    png_alloc_size_t size = 0;
    // The first call passes no buffer and only stores the encoded size in size.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.bytes().data(), picture.rowBytes(),
                                   nullptr))
        return std::unexpected("cannot encode PNG: " + std::string(image.message));
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, picture.bytes().data(), picture.rowBytes(),
                                   nullptr))
        return std::unexpected("cannot encode PNG: " + std::string(image.message));
    // The second call may need fewer bytes than the first reported, so the buffer is cut to what
    // was written.
    out.resize(size);
    return veskar::writeFileAtomically(path, out);
}

} // namespace vsktool
