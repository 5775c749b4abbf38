// vsktool anim build|info: animation entries from folders of numbered frames.

#include <iostream>

#include "anim_files.h"
#include "commands.h"
#include "core/files.h"
#include "tool_support.h"

namespace vsktool {

namespace {

constexpr std::string_view kAnimHelp =
    "Usage: vsktool anim build FRAMES_DIR OUT [--period MS] [--sound TRACK.wav]\n"
    "       vsktool anim info ENTRY\n"
    "\n"
    "build  turns the PNG or BMP frames of FRAMES_DIR (in name order, all of one\n"
    "       size) into an animation entry: a frame that changes only a rectangle\n"
    "       is stored as a patch of it, an unchanged one as a catch-up frame.\n"
    "       The period defaults to FRAMES_DIR/period.txt (one whole number of\n"
    "       ms, 1 ... 60000) or 66 ms; the sound track to FRAMES_DIR/sound.wav.\n"
    "info   lists the frames of an entry.\n"
    "\n"
    "'vsktool build' builds every frame folder inside vk_anim/ and vk_anim2/ itself.\n";

} // namespace

// Dispatches on the first argument. "build" accepts options anywhere, needs exactly two paths, and
// writes buildAnimation's bytes to OUT. "info" reads one ENTRY of at most kMaxEntryFile bytes and
// prints describeAnimation's text.
int runAnim(Args args) {
    if (wantsHelp(args) || args.empty()) return printHelp(kAnimHelp);
    const std::string& verb = args[0];
    if (verb == "build") {
        std::optional<int> period;
        std::optional<std::filesystem::path> sound;
        std::vector<std::string> files;
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--period") {
                // A missing value and an unparsable value both give nullopt, so both end in the
                // same usage error.
                const auto n = i + 1 < args.size() ? parseCount(args[i + 1]) : std::nullopt;
                if (!n) return usageError("anim", "--period needs a number of milliseconds");
                // Large counts are capped at 1,000,000 so that the cast to int cannot wrap to a
                // negative number. buildAnimation then refuses anything outside 1 ...
                // kMaxAnimationPeriod, including 0.
                period = static_cast<int>(std::min<std::uint32_t>(*n, 1'000'000));
                ++i;
            } else if (args[i] == "--sound") {
                if (i + 1 >= args.size()) return usageError("anim", "--sound needs a WAV file");
                sound = args[++i];
            } else if (args[i].starts_with("-")) {
                // Here even a lone "-" counts as an unknown option, whereas pack, list and extract
                // take it as a positional argument.
                return usageError("anim", "unknown option '" + args[i] + "'");
            } else {
                files.push_back(args[i]);
            }
        }
        if (files.size() != 2) return usageError("anim", "build needs FRAMES_DIR and OUT");
        auto built = buildAnimation(files[0], period, sound);
        if (!built) return fail(built.error());
        // The entry is built fully in memory before OUT is touched, so a failed build leaves any
        // existing OUT as it was.
        if (auto written = veskar::writeFileAtomically(files[1], built->bytes); !written)
            return fail(written.error());
        note("wrote " + files[1] + ": " + built->description);
        return kOk;
    }
    if (verb == "info") {
        if (args.size() != 2) return usageError("anim", "info needs ENTRY");
        auto bytes = veskar::readWholeFile(args[1], kMaxEntryFile);
        if (!bytes) return fail(bytes.error());
        auto text = describeAnimation(*bytes);
        if (!text) return fail(args[1] + ": " + text.error());
        std::cout << *text;
        return kOk;
    }
    return usageError("anim", "unknown subcommand '" + verb + "' (build or info)");
}

} // namespace vsktool
