/*
 * Reads one named section of the `effect` definition into EffectSteps. parseEffectSection
 * uppercases each line and skips everything up to the ":NAME" header. It then hands each non-empty
 * line to a SectionReader until the next ':' line. The reader dispatches on the first character to
 * shakes, flashes or negatives, checks every number and wait, and appends steps under the step
 * cap. The first bad field ends parsing with a message naming the section and the line, counted
 * from the start of the text.
 */
#include "graphics/effect_definition.h"

#include "archive/script_loader.h"
#include "core/numbers.h"
#include "core/sjis.h"
#include "graphics/scene_args.h"

namespace veskar {

namespace {

// One level character: 16 x digit for 0-9 and A-F, 255 for G, 0 otherwise.
int level(char c) {
    // 'F' gives 240, so only 'G' reaches 255.
    if (c >= '0' && c <= '9') return 16 * (c - '0');
    if (c >= 'A' && c <= 'F') return 16 * (c - 'A' + 10);
    return c == 'G' ? 255 : 0;
}

// Leading spaces and tabs are removed, as are trailing spaces, tabs and CRs.
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

class SectionReader {
public:
    SectionReader(std::string upperName, int lineNumber) : name_(std::move(upperName)), line_(lineNumber) {}

    std::expected<void, std::string> readLine(const std::string& line) {
        // The caller never passes an empty line. Lines are already uppercased, so only capitals
        // match.
        switch (line[0]) {
        case 'S':
            return shake(line);
        case 'F':
            return flashes(line);
        case 'N':
            return negative(line);
        default:
            return {}; // other lines are notes
        }
    }

    std::string name_;
    std::vector<EffectStep> steps;
    // parseEffectSection sets this before each line so that messages name it.
    int line_;

    std::string where() const { return "effect " + name_ + ", line " + std::to_string(line_); }

private:
    // Waits are accepted from 0 to kMaxEffectWait inclusive. The field is converted from CP932 so
    // the message can show it.
    std::expected<std::int32_t, std::string> wait(std::string_view field) const {
        const auto n = parseWholeInteger(trimBlanks(field));
        if (!n) return std::unexpected(where() + ": '" + cp932ToUtf8(field) + "' is not a number");
        if (*n < 0 || *n > kMaxEffectWait)
            return std::unexpected(where() + ": a wait of " + std::to_string(*n) + " ms is outside 0 ... " +
                                   std::to_string(kMaxEffectWait));
        return *n;
    }
    std::expected<std::int32_t, std::string> number(std::string_view field) const {
        const auto n = parseWholeInteger(trimBlanks(field));
        if (!n) return std::unexpected(where() + ": '" + cp932ToUtf8(field) + "' is not a number");
        return *n;
    }
    // The step that would make 201 is refused; the steps before it are discarded with the refused
    // section.
    std::expected<void, std::string> add(EffectStep step) {
        if (steps.size() == kMaxEffectSteps)
            return std::unexpected(where() + ": more than " + std::to_string(kMaxEffectSteps) + " steps");
        steps.push_back(step);
        return {};
    }

    // Field 1 is one wait shared by every (x, y) pair from field 2 on. "S,30,8,0,-8,0,4,0" gives
    // three 30 ms shakes: (8,0), (-8,0) and (4,0). Reading stops at the first pair with either
    // field empty.
    std::expected<void, std::string> shake(std::string_view line) {
        const auto w = wait(FieldOf(line, 1));
        if (!w) return std::unexpected(w.error());
        for (int i = 2;; i += 2) {
            const std::string_view xs = FieldOf(line, i);
            const std::string_view ys = FieldOf(line, i + 1);
            if (xs.empty() || ys.empty()) break;
            const auto x = number(xs);
            if (!x) return std::unexpected(x.error());
            const auto y = number(ys);
            if (!y) return std::unexpected(y.error());
            if (auto added = add({EffectKind::Shake, *x, *y, *w}); !added) return added;
        }
        return {};
    }

    // The line is read as pairs of code and wait from field 0 until a code does not start with
    // 'F'. "F" shows the screen, a four-character code fills with a colour, and a fifth character
    // adds a tint level. Codes of any other length keep only the wait. "F,40,FGGG,60,F,40" gives
    // Show 40, Fill 60 and Show 40.
    std::expected<void, std::string> flashes(std::string_view line) {
        for (int i = 0;; i += 2) {
            const std::string_view code = FieldOf(line, i);
            if (code.empty() || code[0] != 'F') break;
            const auto w = wait(FieldOf(line, i + 1));
            if (!w) return std::unexpected(w.error());
            EffectStep step{EffectKind::Wait, 0, 0, *w};
            if (code.size() == 1) {
                step.kind = EffectKind::Show;
            } else if (code.size() == 4) {
                step.kind = EffectKind::Fill;
                step.value = static_cast<std::int32_t>(colourFromName(code));
            } else if (code.size() == 5) {
                step.kind = EffectKind::Tint;
                step.value = static_cast<std::int32_t>(colourFromName(code));
                step.value2 = level(code[4]);
            }
            if (auto added = add(step); !added) return added;
        }
        return {};
    }

    // Waits alternate from field 1: odd fields are negatives and even fields show the screen.
    // "N,40,40" flashes the negative for 40 ms, then shows the screen for 40 ms.
    std::expected<void, std::string> negative(std::string_view line) {
        for (int i = 1; i <= 99; ++i) {
            const std::string_view field = FieldOf(line, i);
            if (field.empty()) break;
            const auto w = wait(field);
            if (!w) return std::unexpected(w.error());
            const EffectKind kind = i % 2 == 1 ? EffectKind::Negative : EffectKind::Show;
            if (auto added = add({kind, 0, 0, *w}); !added) return added;
        }
        return {};
    }
};

} // namespace

std::expected<EffectSection, std::string> parseEffectSection(std::string_view definition,
                                                             std::string_view name) {
    // Both the name and each line are uppercased, so matching ignores case. The header line must
    // otherwise match exactly, apart from a final CR.
    const std::string upperName = upperAscii(trimBlanks(name));
    const std::string header = ":" + upperName;
    EffectSection section;
    SectionReader reader(upperName, 0);
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < definition.size()) {
        // The two-character view is needed; a bare "\0\n" would end at the NUL.
        std::size_t end = definition.find_first_of(std::string_view("\0\n", 2), pos);
        if (end == std::string_view::npos) end = definition.size();
        std::string line = upperAscii(definition.substr(pos, end - pos));
        // This skips the terminator. After the last line, pos passes the size and the loop ends.
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!section.found) {
            section.found = line == header;
            continue;
        }
        if (line.empty()) continue;
        // The next header ends the section, as does the end of the text.
        if (line[0] == ':') break;
        reader.line_ = lineNumber;
        if (auto read = reader.readLine(line); !read) return std::unexpected(read.error());
    }
    // A missing section returns found false with no steps.
    section.steps = std::move(reader.steps);
    return section;
}

} // namespace veskar
