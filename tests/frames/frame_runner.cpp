/*
 * These helpers run the veskar executable headless on a generated game directory and compare the
 * frames it captures with PNG references kept under the source tree. runAndCompare builds one
 * command line with a --screenshot per shot and an --until just past the last shot, then reads
 * each captured PNG and compares it with its reference. compareWithReference does the same for a
 * frame already held in memory. When VESKAR_UPDATE_REFERENCES is set, both overwrite the
 * references instead of comparing. On a mismatch the actual frame is kept as NAME.actual.png, and
 * it is removed once the frame matches again.
 */
#include "frames/frame_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "backends/headless/png_writer.h"
#include "graphics/packed_picture.h"

namespace veskar::frames {

namespace fs = std::filesystem;

namespace {
const fs::path kReferenceDir = fs::path(VESKAR_SOURCE_DIR) / "tests/frames/reference";
} // namespace

std::vector<std::uint8_t> packed(const Picture& picture) { return *EncodePackedPicture(picture); }

void compareWithReference(const Picture& frame, const std::string& name) {
    const fs::path reference = kReferenceDir / (name + ".png");
    const fs::path keep = kReferenceDir / (name + ".actual.png");
    // Only the variable's presence is tested, so even an empty value turns on update mode.
    if (std::getenv("VESKAR_UPDATE_REFERENCES") != nullptr) {
        ASSERT_TRUE(writePng(frame, reference).has_value()) << name;
        return;
    }
    auto want = readPng(reference);
    // A missing or unreadable reference counts as a mismatch.
    if (!want || !(*want == frame)) {
        ASSERT_TRUE(writePng(frame, keep).has_value()) << name;
        ADD_FAILURE() << name << " differs from its reference (or it is missing); actual frame written to "
                      << keep;
    } else {
        fs::remove(keep);
    }
}

void runAndCompare(const fs::path& gameDir, const std::vector<Shot>& shots, const RunOptions& options) {
    std::uint32_t until = 0;
    std::string command = std::string(VESKAR_EXE) + " --headless " + gameDir.string();
    for (const Shot& s : shots) {
        command += " --screenshot " + std::to_string(s.time) + ":" + (gameDir / (s.name + ".png")).string();
        // For shots at 500 and 4300, --until is 4301, one past the latest shot.
        until = std::max(until, s.time + 1);
    }
    if (!options.input.empty()) {
        // The input text goes into the game directory for veskar to read.
        std::ofstream(gameDir / "input.txt") << options.input;
        command += " --input " + (gameDir / "input.txt").string();
    }
    for (const std::string& arg : options.extraArgs)
        command += " " + arg;
    command += " --until " + std::to_string(until);
    // A non-zero exit fails the test and returns before any frames are compared.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const bool update = std::getenv("VESKAR_UPDATE_REFERENCES") != nullptr;
    for (const Shot& s : shots) {
        const fs::path actual = gameDir / (s.name + ".png");
        const fs::path reference = kReferenceDir / (s.name + ".png");
        if (update) {
            // In update mode the captured PNG is copied over the reference without being read.
            fs::copy_file(actual, reference, fs::copy_options::overwrite_existing);
            continue;
        }
        auto got = readPng(actual);
        ASSERT_TRUE(got.has_value()) << s.name << ": " << got.error();
        auto want = readPng(reference);
        const fs::path keep = kReferenceDir / (s.name + ".actual.png");
        // Decoded pictures are compared, not the PNG file bytes.
        if (!want || !(*got == *want)) {
            fs::copy_file(actual, keep, fs::copy_options::overwrite_existing);
            ADD_FAILURE() << s.name
                          << " differs from its reference (or it is missing); actual frame written to "
                          << keep;
        } else {
            // This removes an .actual.png left by an earlier failing run.
            fs::remove(keep);
        }
    }
}

} // namespace veskar::frames
