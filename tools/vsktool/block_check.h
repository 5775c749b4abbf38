#pragma once
// The block structure of a script as the interpreter walks it: every "{" has
// a "}" after it, every "{:NAME" its "}:NAME", and the commands that read a
// block of cases or choices (select, clickmap, cjmp, switch) have one.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "script/label_index.h"

namespace vsktool {

struct LineProblem {
    std::size_t line = 0; // from 1
    std::size_t at = 0;   // byte of the line
    bool error = true;
    std::string message;
};

// `lines` are views into `decoded` (CP932 lines, each ended by NUL), which
// `index` was built from.
std::vector<LineProblem> checkBlocks(std::string_view decoded, const std::vector<std::string_view>& lines,
                                     const veskar::LabelIndex& index);

} // namespace vsktool
