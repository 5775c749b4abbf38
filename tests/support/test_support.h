#pragma once
// Helpers shared by the test programs.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/fixture_game.h"
#include "support/headless_rig.h"

namespace veskar::test {

struct ProcessResult {
    int exitCode = -1; // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs a program with arguments (no shell interpretation of them) and
// collects what it printed.
ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args);

struct BoundedResult : ProcessResult {
    bool killed = false; // still running at the limit, and killed then
    std::chrono::milliseconds wall{0};
    long maxRssKb = 0; // the most memory the program held at once
};

// As runProgram, but the program is killed once `limit` has passed (so a
// program that hangs cannot stall the test) and its time and peak memory
// are measured.
BoundedResult runBounded(const std::string& program, const std::vector<std::string>& args,
                         std::chrono::milliseconds limit);

// The whole of a file's bytes; empty when it cannot be read.
std::string readText(const std::filesystem::path& path);

// The built vsktool.
inline ProcessResult runVsktool(const std::vector<std::string>& args) {
    return runProgram(VESKAR_VSKTOOL, args);
}

} // namespace veskar::test
