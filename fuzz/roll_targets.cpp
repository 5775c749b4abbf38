/*
 * Runs one text through three parsers (the roll definition, the staff list and the end roll) and
 * aborts when a result breaks the bounds the engine's users rely on. Every problem list goes
 * through checkMessages. Roll steps are checked by kind against the 800×600 screen and the wait,
 * music, picture-name and alignment limits.
 */
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "extras/roll_definitions.h"
#include "fuzz_targets.h"

namespace veskar::fuzz {

namespace {
// A line of 0 passes, and so does one equal to the count: for "a\nb" lines is 2, so 0, 1 and 2
// pass and 3 aborts.
void checkMessages(const std::vector<DefinitionProblem>& problems, std::size_t lines) {
    for (const auto& p : problems)
        if (p.what.empty() || p.what.find('\n') != std::string::npos || p.line < 0 ||
            static_cast<std::size_t>(p.line) > lines)
            std::abort();
}
} // namespace

void rollDefinitions(Bytes data) {
    const std::string_view text{reinterpret_cast<const char*>(data.data()), data.size()};
    // At most one line per line end, and one after the last.
    const std::size_t lines = 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) +
                              static_cast<std::size_t>(std::count(text.begin(), text.end(), '\0'));
    const RollDefinition roll = parseRollDefinition(text);
    checkMessages(roll.problems, lines);
    for (const RollStep& step : roll.steps) {
        switch (step.kind) {
        case RollStep::Kind::Box:
            if (step.box.x1 < 0 || step.box.y1 < 0 || step.box.x2 > 800 || step.box.y2 > 600 ||
                step.box.width() <= 0 || step.box.height() <= 0)
                std::abort();
            break;
        case RollStep::Kind::Wait:
            if (step.number < 0 || step.number > kMaxRollWait) std::abort();
            break;
        case RollStep::Kind::Music:
            // Music numbers are symmetric around zero, so negative values down to minus the limit
            // pass.
            if (step.number < -kMaxRollMusic || step.number > kMaxRollMusic) std::abort();
            break;
        case RollStep::Kind::Picture:
            if (step.text.empty() || step.text.size() > static_cast<std::size_t>(kMaxPictureNameLength))
                std::abort();
            break;
        case RollStep::Kind::Align:
            if (step.align < 0 || step.align > 2) std::abort();
            break;
        default:
            break;
        }
    }
    const StaffList staff = parseStaffList(text);
    checkMessages(staff.problems, lines);
    if (staff.lines.size() > kMaxCreditLines) std::abort();
    const auto end = parseEndRoll(text);
    if (!end) {
        // A refused end roll carries one problem, which is wrapped in a one-element list so it
        // gets the same check.
        checkMessages({end.error()}, lines);
        return;
    }
    checkMessages(end->problems, lines);
    if (end->period < 1 || end->period > kMaxEndRollPeriod || end->credits.size() > kMaxCreditLines)
        std::abort();
    for (const auto& line : end->credits)
        if (line.size() > kMaxCreditBytes) std::abort();
}

} // namespace veskar::fuzz
