// vsktool pic encode|decode|jpeg: pictures between PNG/BMP files and the
// packed pictures of the graphics archives, and JPEGs for the JPEG archive.

#include "core/files.h"
#include "graphics/jpeg_encoder.h"
#include "graphics/packed_picture.h"
#include "picture_files.h"
#include "tool_support.h"

namespace vsktool {

namespace fs = std::filesystem;

namespace {

// The help text, printed by printHelp when the arguments ask for help.
constexpr std::string_view kPicHelp =
    "Usage: vsktool pic encode IN.png|IN.bmp OUT\n"
    "       vsktool pic decode IN OUT.png\n"
    "       vsktool pic jpeg IN.png|IN.bmp OUT.jpg\n"
    "\n"
    "encode  reads a PNG (any colour type; transparency is laid over black) or an\n"
    "        uncompressed 24-bit BMP and writes a packed picture, the format of\n"
    "        vk_gra.vsk, vk_gra2.vsk and vk_gra3.vsk, choosing the stages that give\n"
    "        the smallest entry. Pictures are at most 65535 pixels each way.\n"
    "decode  reads a packed picture (or a JPEG entry of vk_gjp.vsk) and writes it\n"
    "        as a PNG; a damaged entry is an error saying what is wrong.\n"
    "jpeg    reads a PNG or 24-bit BMP and writes a baseline JPEG (quality 90)\n"
    "        for the vk_gjp/ folder.\n"
    "\n"
    "'vsktool build' encodes the .png and .bmp files of vk_gra*/ folders itself.\n";

int encode(const fs::path& in, const fs::path& out) {
    auto picture = readSourcePicture(in);
    // readSourcePicture's errors already begin with the file's path, so only the packing error
    // below gets the in.string() prefix.
    if (!picture) return fail(picture.error());
    auto packed = veskar::EncodePackedPicture(*picture);
    if (!packed) return fail(in.string() + ": " + packed.error());
    // The packed bytes go to OUT through writeFileAtomically; any write error becomes the
    // command's failure.
    if (auto written = veskar::writeFileAtomically(out, *packed); !written) return fail(written.error());
    return kOk;
}

int decode(const fs::path& in, const fs::path& out) {
    // Reads at most kMaxPictureSource bytes of the stored entry.
    auto bytes = veskar::readWholeFile(in, kMaxPictureSource);
    if (!bytes) return fail(bytes.error());
    // The entry's first bytes choose between the JPEG and the packed-picture decoder, so decode
    // reads vk_gjp entries as well.
    auto picture = decodeStoredPicture(*bytes);
    if (!picture) return fail(in.string() + ": " + picture.error());
    if (auto written = writePngFile(*picture, out); !written)
        return fail(out.string() + ": " + written.error());
    return kOk;
}

int jpeg(const fs::path& in, const fs::path& out) {
    auto picture = readSourcePicture(in);
    if (!picture) return fail(picture.error());
    // A picture with no width or height is refused before EncodeJpeg sees it.
    if (picture->width() <= 0 || picture->height() <= 0) return fail(in.string() + ": empty picture");
    const auto bytes = veskar::EncodeJpeg(*picture, 90);
    if (auto written = veskar::writeFileAtomically(out, bytes); !written) return fail(written.error());
    return kOk;
}

} // namespace

int runPic(Args args) {
    if (wantsHelp(args)) return printHelp(kPicHelp);
    if (args.empty()) return usageError("pic", "missing 'encode', 'decode' or 'jpeg'");
    const std::string& action = args[0];
    // The action word is checked before the argument count, so a wrong word gets its own message.
    if (action != "encode" && action != "decode" && action != "jpeg")
        return usageError("pic", "unknown action '" + action + "' (want 'encode', 'decode' or 'jpeg')");
    // Three words: the action, the input and the output.
    if (args.size() != 3) return usageError("pic", action + " takes an input and an output file");
    for (std::size_t i = 1; i < 3; ++i)
        if (args[i].starts_with("-") && args[i].size() > 1)
            return usageError("pic", "unknown option '" + args[i] + "'");
    if (action == "jpeg") return jpeg(args[1], args[2]);
    // Any action that reaches here is "encode" or "decode", because the checks above turned away
    // every other word.
    return action == "encode" ? encode(args[1], args[2]) : decode(args[1], args[2]);
}

} // namespace vsktool
