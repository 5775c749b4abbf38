/*
 * Turns the argument of `bg_anim` into BgAnimArgs. The text is trimmed, upper-cased and split with
 * FieldOf. END and RELEASE are recognised by the first field. OFS gives the offset form, with a
 * period followed by triples of weight, x and y. Any other first field is the period of the
 * picture form, and the fields after it are picture names. A field starting with '#' (or '>' in
 * the picture form) ends the list and holds the frame sequence, which keepSequence filters.
 * Out-of-range values are clamped or dropped with a note rather than refusing the command.
 */
#include "graphics/background_animation_args.h"

#include <algorithm>

#include "archive/script_loader.h"
#include "core/numbers.h"
#include "core/sjis.h"

namespace veskar {

namespace {

// Only spaces are stripped from the front. Spaces and carriage returns are stripped from the back;
// tabs are kept.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

int clampedPeriod(std::int32_t n, BgAnimArgs& args) {
    // For example 0 becomes 1 and 5000 becomes 2000, each with a note.
    if (n < 1 || n > kBgAnimMaxPeriod) {
        args.notes.push_back("a period of " + std::to_string(n) + " passes is outside 1 ... " +
                             std::to_string(kBgAnimMaxPeriod));
        return std::clamp<std::int32_t>(n, 1, kBgAnimMaxPeriod);
    }
    return n;
}

// Picture form: "0"-"9" and "A"-"Z" up to the first other character.
int sequenceDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // For example 'A' gives 10 and 'Z' gives 35. Lower case never arrives here, because the text
    // is upper-cased first.
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return -1;
}

// Keeps the entries that name a frame of the animation, at most 128.
void keepSequence(const std::vector<int>& raw, BgAnimArgs& args) {
    const int frames = args.frameCount();
    int skipped = 0;
    for (const int v : raw) {
        // An entry naming no frame is skipped and counted, and the entries after it are still
        // kept.
        if (v < 0 || v >= frames) {
            ++skipped;
            continue;
        }
        if (static_cast<int>(args.sequence.size()) == kBgAnimSequenceLength) {
            args.notes.push_back("the sequence is longer than 128 steps; cut");
            break;
        }
        args.sequence.push_back(v);
    }
    if (skipped != 0)
        args.notes.push_back("the sequence names " + std::to_string(skipped) + " frame(s) beyond the " +
                             std::to_string(frames) + " it has; skipped");
}

} // namespace

BgAnimArgs parseBgAnimArgs(std::string_view argument) {
    const std::string text = upperAscii(trimmed(argument));
    BgAnimArgs args;
    const std::string_view first = trimmed(FieldOf(text, 0));
    if (first == "END") {
        args.form = BgAnimForm::End;
        return args;
    }
    if (first == "RELEASE") {
        args.form = BgAnimForm::Release;
        return args;
    }
    // A command with no second field, such as "10" or "OFS" alone, gives BgAnimForm::Nothing.
    if (FieldOf(text, 1).empty()) return args;

    std::vector<int> raw;
    if (first == "OFS") {
        args.form = BgAnimForm::Offsets;
        args.period = clampedPeriod(readScriptNumber(FieldOf(text, 1)), args);
        for (int i = 0; i < kBgAnimSlots; ++i) {
            // Triple i takes fields 3i + 2 to 3i + 4. In "OFS,4,0,0,0,128,0,4,#01" the shifts are
            // (0, 0, 0) and (128, 0, 4), and "#01" is field 8.
            const std::string_view a = FieldOf(text, 3 * i + 2);
            if (a.empty()) break;
            if (a[0] == '#') {
                for (const char c : a.substr(1))
                    raw.push_back(c - '0');
                break;
            }
            // Only the weight is clamped, to 0 ... 256. The shifts are limited later, where the
            // frames are built.
            args.shifts.push_back({std::clamp(readScriptNumber(a), 0, 256),
                                   readScriptNumber(FieldOf(text, 3 * i + 3)),
                                   readScriptNumber(FieldOf(text, 3 * i + 4))});
        }
    } else {
        args.form = BgAnimForm::Pictures;
        args.period = clampedPeriod(readScriptNumber(first), args);
        // The loop runs one step past 32, so a 33rd name is noted while a sequence field right
        // after 32 names is still read.
        for (int i = 0; i <= kBgAnimSlots; ++i) {
            const std::string_view field = FieldOf(text, i + 1);
            if (field.empty()) break;
            if (field[0] == '#' || field[0] == '>') {
                args.oneShot = field[0] == '>';
                // Reading stops at the first character that is not a digit or capital letter, so
                // "#01X-2" gives 0, 1, 33.
                for (const char c : field.substr(1)) {
                    const int d = sequenceDigit(c);
                    if (d < 0) break;
                    raw.push_back(d);
                }
                break;
            }
            if (i == kBgAnimSlots) {
                args.notes.push_back("more than 32 frames; the rest are left out");
                break;
            }
            // Names are kept trimmed, so buildPictures compares them with the trimmed names it
            // stored before.
            args.names.emplace_back(trimmed(field));
        }
    }
    keepSequence(raw, args);
    return args;
}

} // namespace veskar
