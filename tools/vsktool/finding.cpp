/*
 * Writes findings as the diagnostic lines, and the closing count, that the build prints.
 */
#include "finding.h"

namespace vsktool {

std::string formatFinding(const Finding& f) {
    std::string out = f.file.string();
    // A line of 0 marks a problem of the whole file, printed as "a.txt: error: ..." with no line
    // or column.
    if (f.line > 0) out += ":" + std::to_string(f.line) + ":" + std::to_string(f.column);
    out += f.error ? ": error: " : ": warning: ";
    out += f.message;
    return out;
}

std::string findingSummary(const std::vector<Finding>& findings) {
    std::size_t errors = 0, warnings = 0;
    for (const auto& f : findings)
        (f.error ? errors : warnings) += 1;
    const auto count = [](std::size_t n, const char* what) {
        // Both counts always appear, each plural unless it is exactly one: "0 errors, 1 warning".
        return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
    };
    return count(errors, "error") + ", " + count(warnings, "warning");
}

} // namespace vsktool
