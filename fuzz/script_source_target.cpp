#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "archive/script_source.h"
#include "fuzz_targets.h"

namespace veskar::fuzz {

// What the build relies on: the checked encoding names every problem with a
// line of the text, agrees with the plain one on whether there is any, and
// gives one NUL-ended line per source line.
void scriptSource(Bytes data) {
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    const CheckedScript checked = encodeScriptChecked(text);
    const auto plain = encodeScriptLines(text);
    if (plain.has_value() != checked.problems.empty()) std::abort();
    if (plain && *plain != checked.lines) std::abort();
    const auto lines = static_cast<std::size_t>(std::count(checked.lines.begin(), checked.lines.end(), '\0'));
    for (const auto& problem : checked.problems)
        if (problem.line == 0 || problem.line > lines || problem.column == 0) std::abort();
    if (!checked.lines.empty() && checked.lines.back() != '\0') std::abort();
}

} // namespace veskar::fuzz
