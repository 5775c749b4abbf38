/*
 * Plays one animation entry from an archive: it parses the command argument, reads and checks the
 * entry's header and frame arrays, starts its sound, and then shows frames against the clock,
 * jumping ahead when late. Frames are JPEGs read one at a time from the open AnimationFile. Full
 * frames draw at the frame origin, patch frames at their stored offset, and catch-up frames
 * restore the picture after dropped frames. In doubled mode each frame goes through the 32-bit
 * frame32_, which keeps its contents across frames, is scaled by DoubleFrame and is copied
 * straight to the window. fail() reports the first failure of a play and sets failed_, which ends
 * the frame loop.
 */
#include "graphics/animation.h"

#include <algorithm>

#include "core/numbers.h"
#include "core/sjis.h"
#include "graphics/jpeg_decoder.h"
#include "platform/clock.h"
#include "script/registers.h"
#include "shell/engine.h"

namespace veskar {

namespace {
// The argument is cut to its first 127 bytes before any field is read.
constexpr std::size_t kArgumentLimit = 127;

// Returns the position just past the next comma or space. When no separator is left it returns
// `from` unchanged, so a missing field repeats the one before it.
std::size_t nextField(std::string_view text, std::size_t from) {
    const std::size_t sep = text.find_first_of(", ", from);
    return sep == std::string_view::npos ? from : sep + 1;
}
} // namespace

AnimationArgs parseAnimationArgs(std::string_view argument) {
    const std::string_view text = argument.substr(0, std::min(argument.size(), kArgumentLimit));
    AnimationArgs args;
    args.name = std::string(text.substr(0, text.find_first_of(", ")));
    // Example: "OP,10,20,1" gives fields at 3, 6 and 9. "OP,10" gives 3, 3 and 3, so x, y and skip
    // all read "10".
    const std::size_t f1 = nextField(text, 0);
    const std::size_t f2 = nextField(text, f1);
    const std::size_t f3 = nextField(text, f2);
    args.x = readScriptNumber(text.substr(f1));
    args.y = readScriptNumber(text.substr(f2));
    // skip stays text here; play() evaluates it as an expression.
    args.skip = std::string(text.substr(f3));
    return args;
}

std::uint32_t animationDueTime(std::int32_t period, bool doubled, std::int32_t pos) {
    // The period in milliseconds is turned into microseconds, so doubled mode can use a period
    // that whole milliseconds cannot give.
    std::int64_t micro = std::int64_t{period} * 1000;
    // Example: frame 30 at period 33 is due at 990 ms, or at 999 ms when doubled.
    if (doubled && period == 33) micro = 33333;
    // Example: at period 15 doubled, frame 3 is due at 3 * 66666 / 1000 = 199 ms.
    if (doubled && period == 15) micro = 66666;
    return static_cast<std::uint32_t>(std::int64_t{pos} * micro / 1000);
}

AnimationStep animationStep(std::int64_t late, std::int32_t period) {
    AnimationStep s;
    if (late > period) {
        // Example: period 33 and late 100 give lag 3 and remainder 1, so the step sleeps 32 ms and
        // advances 4 frames.
        const std::int64_t lag = late / period;
        const std::int64_t r = period - (late - lag * period);
        // lag is capped at kMaxAnimationFrames, and advance is built from the capped value, so the
        // jump and the catch-up scan agree.
        s.lag = static_cast<std::int32_t>(std::min<std::int64_t>(lag, kMaxAnimationFrames));
        s.sleep = static_cast<std::int32_t>(r);
        s.advance = s.lag + 1;
    } else {
        // On time or early, the step sleeps out the rest of the period: late 10 sleeps 23 ms, and
        // late -10 sleeps 43 ms.
        s.sleep = static_cast<std::int32_t>(period - late);
        s.advance = 1;
    }
    return s;
}

void Animations::fail(const std::string& what) {
    // Only the first failure of a play is reported; failed_ is cleared again at the start of
    // play().
    if (!failed_) engine_.diagnostics.report("animation " + cp932ToUtf8(entryName_) + ": " + what);
    failed_ = true;
}

bool Animations::readFrame(std::size_t i) {
    const std::uint32_t size = entry_.size[i];
    frameBytes_.resize(size);
    // clear() resets the eof or fail state left by an earlier read; otherwise seekg and read would
    // fail.
    AnimationFile.clear();
    AnimationFile.seekg(static_cast<std::streamoff>(entryStart_ + entry_.offset[i]));
    AnimationFile.read(reinterpret_cast<char*>(frameBytes_.data()), static_cast<std::streamsize>(size));
    // A short read leaves the stream failed and counts as a failure.
    if (!AnimationFile) {
        fail("frame " + std::to_string(i) + " cannot be read from the archive file");
        return false;
    }
    return true;
}

void Animations::drawDoubled(const Picture& decoded, int fx, int fy, int x, int y) {
    // The decoded picture into the 32-bit frame at (fx, fy), clipped.
    for (int r = 0; r < decoded.height(); ++r) {
        // Sums are taken in long long so that extreme offsets cannot overflow int.
        const long long ty = static_cast<long long>(fy) + r;
        if (ty < 0 || ty >= frame32_.height) continue;
        const std::uint8_t* s = decoded.row(r);
        std::uint32_t* d = frame32_.row(static_cast<int>(ty));
        for (int c = 0; c < decoded.width(); ++c) {
            const long long tx = static_cast<long long>(fx) + c;
            if (tx < 0 || tx >= frame32_.width) continue;
            // The three bytes of each pixel are packed into the low 24 bits in the same order.
            // Pixels the frame does not cover keep their earlier value, so patches build on the
            // frames before them.
            d[tx] = s[3 * c] | (s[3 * c + 1] << 8) | (static_cast<std::uint32_t>(s[3 * c + 2]) << 16);
        }
    }
    // doubled32_ was sized to twice the entry in play(), before the loop.
    DoubleFrame(frame32_, doubled32_);
    // The doubled picture onto the window at (x, y), clipped.
    Picture& window = engine_.host.windowPicture();
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const long long x1 = std::min<long long>(window.width(), static_cast<long long>(x) + doubled32_.width);
    const long long y1 = std::min<long long>(window.height(), static_cast<long long>(y) + doubled32_.height);
    if (x1 <= x0 || y1 <= y0) return;
    for (int wy = y0; wy < y1; ++wy) {
        const std::uint32_t* s = doubled32_.row(wy - y);
        std::uint8_t* d = window.row(wy) + 3 * x0;
        for (int wx = x0; wx < x1; ++wx, d += 3) {
            const std::uint32_t v = s[wx - x];
            d[0] = static_cast<std::uint8_t>(v);
            d[1] = static_cast<std::uint8_t>(v >> 8);
            d[2] = static_cast<std::uint8_t>(v >> 16);
        }
    }
    // Only the clipped area that was written is presented.
    engine_.host.present({x0, y0, static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)});
}

bool Animations::showFrame(std::size_t i, bool full, bool doubled, int x, int y) {
    if (!readFrame(i)) return false;
    const auto decoded = DecodeJpeg(frameBytes_);
    if (!decoded) {
        fail("frame " + std::to_string(i) + ": " + decoded.error());
        return false;
    }
    const int fx = full ? 0 : entry_.fx[i], fy = full ? 0 : entry_.fy[i];
    if (doubled) {
        drawDoubled(*decoded, fx, fy, x, y);
    } else {
        // Sums are clamped to ±100000 before the int cast.
        engine_.screen.showAt(
            *decoded,
            static_cast<int>(std::clamp<long long>(static_cast<long long>(x) + fx, -100000, 100000)),
            static_cast<int>(std::clamp<long long>(static_cast<long long>(y) + fy, -100000, 100000)));
    }
    return true;
}

void Animations::play(std::string_view argument, bool doubled) {
    const AnimationArgs args = parseAnimationArgs(argument);
    const auto found = engine_.archives.FindEntry(search::kAnimations, args.name);
    // An entry that cannot be found ends the play without any report.
    if (!found) return;
    // skip is evaluated once, before the first frame.
    const std::int32_t skip = engine_.vars.evalExpression(args.skip);
    entryName_ = args.name;
    failed_ = false;

    // The header and the arrays, every one checked against the entry's size.
    AnimationFile = std::ifstream(found->path, std::ios::binary);
    entryStart_ = found->offset;
    const auto readAt = [&](std::uint64_t at, std::size_t n) -> std::optional<std::vector<std::uint8_t>> {
        std::vector<std::uint8_t> bytes(n);
        AnimationFile.clear();
        AnimationFile.seekg(static_cast<std::streamoff>(entryStart_ + at));
        AnimationFile.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(n));
        if (!AnimationFile) return std::nullopt;
        return bytes;
    };
    // The header is read first to learn the arrays' size. Every check comes before the commands
    // are locked, so a failing return has no run state to undo.
    const auto head = readAt(0, kAnimationHeaderSize);
    if (!head) return fail("the entry cannot be read from " + found->path.filename().string());
    const auto tableSize = animationTableSize(*head, found->size);
    if (!tableSize) return fail(tableSize.error());
    const auto table = readAt(0, *tableSize);
    if (!table) return fail("the entry's arrays cannot be read");
    auto parsed = parseAnimationEntry(*table, found->size);
    if (!parsed) return fail(parsed.error());
    if (doubled) {
        if (const auto sized = checkDoubledSize(*parsed); !sized) return fail(sized.error());
    }
    entry_ = std::move(*parsed);

    auto& run = engine_.run;
    auto& pictures = engine_.pictures;
    Clock& clock = engine_.clock;
    int soundMode = 0;
    if (entry_.soundSize != 0) {
        if (entry_.soundSize < kAnimationStreamedSound) {
            // A sound below kAnimationStreamedSound is read whole. If that read fails, the
            // animation plays silent and soundMode stays 0, so nothing is stopped at the end.
            if (const auto sound = readAt(entry_.soundOffset, entry_.soundSize)) {
                engine_.sound.PlayAnimationSound(*sound);
                soundMode = 1;
            }
        } else {
            // A larger sound is streamed from the archive file at the entry's sound offset.
            engine_.music.StartAnimationStream(found->path, entryStart_ + entry_.soundOffset,
                                               entry_.soundSize);
            soundMode = 2;
        }
    }
    // The tool strip and the menus are locked while it plays.
    run.CommandsLocked = true;
    engine_.input.UpdateCommandAvailability();
    run.Busy = 1;
    run.InEffect = true;
    run.EffectInterrupt = 0;
    if (doubled) {
        doubled32_.resize(2 * entry_.width, 2 * entry_.height);
        frame32_.resize(entry_.width, entry_.height);
        engine_.settings.AnimQuality = 1;
        pictures.nextScreen.fill(makeColour(255, 255, 255));
    }

    // Due times are measured from t0, so sleep overruns do not add up from frame to frame.
    const std::uint32_t t0 = clock.tickCount();
    std::int32_t lag = 0;
    const std::int32_t n = entry_.frameCount;
    for (std::int32_t pos = 0; pos < n && !failed_;) {
        const auto i = static_cast<std::size_t>(pos);
        switch (entry_.kind[i]) {
        case static_cast<std::int16_t>(AnimationFrameKind::Full):
            showFrame(i, true, doubled, args.x, args.y);
            break;
        case static_cast<std::int16_t>(AnimationFrameKind::Patch):
            // After a jump the patches in between were not drawn, so this patch would land on a
            // stale picture; a later full or catch-up frame repairs it.
            if (lag == 0) showFrame(i, false, doubled, args.x, args.y);
            break;
        case static_cast<std::int16_t>(AnimationFrameKind::CatchUp):
            // Frames were dropped before this one: the latest full frame among
            // them brings the picture back, unless a patch came after it.
            for (std::int32_t c = pos - 1; c >= std::max(0, pos - lag); --c) {
                // Only the lag frames just jumped over are scanned, newest first. Example: at pos
                // 10 with lag 3, it checks 9, 8 and 7.
                const auto k = entry_.kind[static_cast<std::size_t>(c)];
                if (k == static_cast<std::int16_t>(AnimationFrameKind::Patch)) break;
                if (k == static_cast<std::int16_t>(AnimationFrameKind::Full)) {
                    showFrame(static_cast<std::size_t>(c), true, doubled, args.x, args.y);
                    break;
                }
            }
            break;
        default:
            break;
        }
        engine_.host.processMessages();
        // Lateness is measured against the due time of the frame just handled.
        const std::int64_t late = static_cast<std::int64_t>(clock.tickCount() - t0) -
                                  static_cast<std::int64_t>(animationDueTime(entry_.period, doubled, pos));
        const AnimationStep step = animationStep(late, entry_.period);
        if (step.sleep > 0) clock.sleep(static_cast<std::uint32_t>(step.sleep));
        // min keeps pos from passing n, so the loop stops exactly after the last frame.
        pos += std::min(step.advance, n - pos);
        // lag carries into the next pass, where it decides how patch and catch-up frames are
        // handled.
        lag = step.lag;
        // A click or a close request cuts it short only where the script allows
        // it; one that may not be cut plays on (the close was refused) unless
        // the window really closes.
        if (run.EffectInterrupt != 0 && skip != 0) {
            // The register tells the script that the animation was cut short.
            engine_.vars.S(reg::kAnimationCut) = 1;
            break;
        }
        if (run.QuitRequested) break;
    }

    // The last frame is written into nextScreen and shown, so the screen keeps it even when the
    // play was cut short. This step is skipped in doubled mode and after a failure.
    if (!doubled && !failed_) {
        const auto last = static_cast<std::size_t>(n - 1);
        if (readFrame(last)) {
            if (const auto decoded = DecodeJpeg(frameBytes_)) {
                pictures.nextScreen.copyFrom(*decoded, 0, 0, decoded->width(), decoded->height(), args.x,
                                             args.y);
                engine_.screen.showAt(*decoded, args.x, args.y);
            }
        }
    }
    // Only the sound this play started is stopped.
    if (soundMode == 1) engine_.sound.StopAnimationSound();
    if (soundMode == 2) engine_.music.StopAnimationStream();
    run.InEffect = false;
    run.Busy = 0;
    run.CommandsLocked = false;
    engine_.input.UpdateCommandAvailability();
    AnimationFile.close();
    // Clearing the entry and the doubled buffers frees their memory until the next play.
    entry_ = {};
    if (doubled) {
        frame32_ = {};
        doubled32_ = {};
    }
}

} // namespace veskar
