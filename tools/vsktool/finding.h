#pragma once
// One problem `vsktool build` found in a source tree, and the one form every
// problem is written in.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace vsktool {

struct Finding {
    std::filesystem::path file;
    std::size_t line = 0;   // from 1; 0 when the finding is about the whole file
    std::size_t column = 0; // from 1, in characters
    bool error = true;      // false: a warning
    std::string message;    // English, UTF-8
};

// "FILE:LINE:COLUMN: error: MESSAGE", or "FILE: warning: MESSAGE" for a whole file.
std::string formatFinding(const Finding& finding);

// "2 errors, 1 warning".
std::string findingSummary(const std::vector<Finding>& findings);

} // namespace vsktool
