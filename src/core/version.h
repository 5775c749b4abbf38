#pragma once
// The program's version, from CMakeLists.txt, and the commit it was built
// from. The definitions are written at build time (cmake/version_source.cmake)
// into a library of their own, so that a new commit relinks only the programs.

#include <string>
#include <string_view>

namespace veskar {

// "0.1.0".
std::string_view version();
// `git describe` of the tree the program was built from ("62d21ed",
// "v0.1.0-3-g62d21ed-dirty"); empty when it was not built from a checkout.
std::string_view versionCommit();

// What `--version` prints: "veskar 0.1.0 (commit 62d21ed)".
inline std::string versionLine(std::string_view program) {
    std::string line = std::string(program) + " " + std::string(version());
    if (!versionCommit().empty()) line += " (commit " + std::string(versionCommit()) + ")";
    return line;
}

} // namespace veskar
