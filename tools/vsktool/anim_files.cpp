/*
 * Turns a folder of still frames into an animation entry, and turns an entry back into a readable
 * list of its frames. buildAnimation collects the PNG and BMP files in sorted path order. It takes
 * the period and sound from its arguments, or else from the folder's period.txt and sound.wav. It
 * then walks the frames while keeping the previous picture: the first frame is a full JPEG, and
 * each later one becomes a catch-up frame, a patch of its changed box, or a full frame, as
 * changedBox decides. describeAnimation parses an entry and prints one line per frame.
 */
#include "anim_files.h"

#include <algorithm>
#include <sstream>

#include "core/files.h"
#include "core/picture.h"
#include "graphics/animation_entry.h"
#include "graphics/jpeg_encoder.h"
#include "picture_files.h"
#include "sound_files.h"
#include "tool_support.h"

namespace vsktool {

namespace fs = std::filesystem;
using veskar::AnimationFrameData;
using veskar::AnimationFrameKind;
using veskar::Picture;

namespace {

constexpr int kDefaultPeriod = 66;
constexpr int kJpegQuality = 90;

// A half-open rectangle. changedBox starts it inverted, so if no pixel differs it stays empty and
// x1 <= x0 holds.
struct Box {
    int x0, y0, x1, y1; // x1, y1 exclusive; empty when x1 <= x0
};

// The smallest rectangle holding every pixel that differs.
Box changedBox(const Picture& a, const Picture& b) {
    // The caller must pass two pictures of one size, and each pixel is compared as 3 bytes. For
    // example, 4 x 3 frames that differ only at pixel (2,1) give the box {2,1,3,2}.
    Box box{a.width(), a.height(), 0, 0};
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = a.row(y);
        const auto* rb = b.row(y);
        // A row whose bytes all match is skipped whole; only a row that differs is scanned pixel
        // by pixel.
        if (std::equal(ra, ra + a.rowBytes(), rb)) continue;
        box.y0 = std::min(box.y0, y);
        // Rows are visited top to bottom, so the last differing row sets the exclusive bottom
        // edge.
        box.y1 = y + 1;
        for (int x = 0; x < a.width(); ++x)
            if (!std::equal(ra + 3 * x, ra + 3 * x + 3, rb + 3 * x)) {
                box.x0 = std::min(box.x0, x);
                box.x1 = std::max(box.x1, x + 1);
            }
    }
    return box;
}

// Reads at most kMaxNumberFile bytes and trims spaces, tabs, CR and LF from both ends; the rest
// must parse as a count from 1 to kMaxAnimationPeriod. For example, "100\r\n" gives 100, while " 0
// " is refused.
std::expected<int, std::string> readPeriodFile(const fs::path& file) {
    const auto text = veskar::readWholeFile(file, kMaxNumberFile);
    if (!text) return std::unexpected(text.error());
    // The whole file is the number: "60000abc" is refused, not taken as 60000.
    std::string_view s(reinterpret_cast<const char*>(text->data()), text->size());
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    const auto n = parseCount(s);
    if (n && *n >= 1 && *n <= static_cast<std::uint32_t>(veskar::kMaxAnimationPeriod))
        return static_cast<int>(*n);
    return std::unexpected(file.string() + ": not a period of 1 ... 60000 ms (one whole number)");
}

} // namespace

std::expected<BuiltAnimation, std::string> buildAnimation(const fs::path& folder, std::optional<int> periodMs,
                                                          std::optional<fs::path> sound) {
    std::error_code ec;
    std::vector<fs::path> files;
    // The error code makes an unreadable folder end the loop instead of throwing. Subfolders and
    // files that are not pictures are ignored.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && isSourcePicture(entry.path())) files.push_back(entry.path());
    if (ec) return std::unexpected("cannot read " + folder.string() + ": " + ec.message());
    if (files.empty()) return std::unexpected(folder.string() + ": no PNG or BMP frames");
    // The whole path is sorted as text, so frame10.png comes before frame2.png.
    std::sort(files.begin(), files.end());
    // A period from the caller wins, and period.txt is read only when none was given. A malformed
    // period.txt fails the build; it does not fall back to the default.
    if (!periodMs && fs::exists(folder / "period.txt")) {
        const auto p = readPeriodFile(folder / "period.txt");
        if (!p) return std::unexpected(p.error());
        periodMs = *p;
    }
    if (!sound && fs::exists(folder / "sound.wav")) sound = folder / "sound.wav";
    const int period = periodMs.value_or(kDefaultPeriod);
    // This also checks the caller's value, since runAnim only caps it at 1,000,000 and lets 0
    // through.
    if (period < 1 || period > veskar::kMaxAnimationPeriod)
        return std::unexpected("the period must be 1 ... 60000 ms");

    std::vector<AnimationFrameData> frames;
    Picture previous;
    int patches = 0, repeats = 0;
    for (const fs::path& file : files) {
        auto picture = readSourcePicture(file);
        if (!picture) return std::unexpected(picture.error());
        // Every frame that is kept has the first frame's size, so comparing each one with previous
        // compares it with the first frame.
        if (!frames.empty() &&
            (picture->width() != previous.width() || picture->height() != previous.height()))
            return std::unexpected(file.string() + ": " + std::to_string(picture->width()) + " x " +
                                   std::to_string(picture->height()) + ", the first frame is " +
                                   std::to_string(previous.width()) + " x " +
                                   std::to_string(previous.height()));
        // Patch offsets are stored as int16, so no coordinate may go past 32767.
        if (picture->width() > 32767 || picture->height() > 32767)
            return std::unexpected(file.string() + ": frames are at most 32767 pixels wide and high");
        AnimationFrameData frame;
        if (frames.empty()) {
            frame.jpeg = veskar::EncodeJpeg(*picture, kJpegQuality);
        } else {
            const Box box = changedBox(previous, *picture);
            // The long long type keeps 2 * area from overflowing for large frames.
            const long long area = static_cast<long long>(box.x1 - box.x0) * (box.y1 - box.y0);
            if (box.x1 <= box.x0) {
                frame.kind = AnimationFrameKind::CatchUp; // nothing changed: nothing to draw
                ++repeats;
            } else if (2 * area < static_cast<long long>(picture->width()) * picture->height()) {
                Picture patch(box.x1 - box.x0, box.y1 - box.y0);
                patch.copyFrom(*picture, box.x0, box.y0, patch.width(), patch.height(), 0, 0);
                frame.kind = AnimationFrameKind::Patch;
                frame.x = static_cast<std::int16_t>(box.x0);
                frame.y = static_cast<std::int16_t>(box.y0);
                frame.jpeg = veskar::EncodeJpeg(patch, kJpegQuality);
                ++patches;
            } else {
                frame.jpeg = veskar::EncodeJpeg(*picture, kJpegQuality);
            }
        }
        frames.push_back(std::move(frame));
        // Each frame is compared with the source frame just before it, including after a catch-up
        // frame.
        previous = std::move(*picture);
    }

    std::vector<std::uint8_t> track;
    std::string soundNote = "no sound";
    if (sound) {
        auto encoded = encodeWavFile(*sound, false, 0);
        // A sound file that cannot be encoded fails the whole build.
        if (!encoded) return std::unexpected(encoded.error());
        track = std::move(encoded->bytes);
        soundNote = "sound " + encoded->description;
    }
    BuiltAnimation built;
    // After the loop, previous is the last frame, and it has the same size as every other frame.
    built.bytes = veskar::writeAnimationEntry(period, previous.width(), previous.height(), frames, track);
    built.description = std::to_string(frames.size()) + " frames of " + std::to_string(previous.width()) +
                        " x " + std::to_string(previous.height()) + " every " + std::to_string(period) +
                        " ms (" + std::to_string(patches) + " patches, " + std::to_string(repeats) +
                        " unchanged), " + soundNote;
    return built;
}

// Kind codes 0, 1 and 2 are named full, patch and catch-up, and any other code is printed as
// "other". Only patch lines also show their x,y position.
std::expected<std::string, std::string> describeAnimation(const std::vector<std::uint8_t>& entry) {
    const auto parsed = veskar::parseAnimationEntry(entry, entry.size());
    if (!parsed) return std::unexpected(parsed.error());
    std::ostringstream out;
    out << parsed->frameCount << " frames, " << parsed->period << " ms, " << parsed->width << " x "
        << parsed->height << ", sound " << parsed->soundSize << " bytes\n";
    for (std::size_t i = 0; i < parsed->kind.size(); ++i) {
        const int kind = parsed->kind[i];
        const char* name = kind == 0 ? "full" : kind == 1 ? "patch" : kind == 2 ? "catch-up" : "other";
        out << i << " " << name;
        if (kind == 1) out << " at " << parsed->fx[i] << "," << parsed->fy[i];
        out << " " << parsed->size[i] << " bytes\n";
    }
    return out.str();
}

} // namespace vsktool
