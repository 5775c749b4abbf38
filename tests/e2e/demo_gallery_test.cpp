// The demo's gallery after a whole play: the demo is played to its end in
// skip mode, then started again on its title; the player opens
// the gallery, looks at a picture and its variant, pans the tall one,
// switches to the scene list and replays a scene, which comes back to the
// scene list. Checked by the trace and by frames compared byte for byte with
// tests/e2e/reference/NAME.png (VESKAR_UPDATE_REFERENCES=1 rewrites them; a
// mismatch writes NAME.actual.png beside the reference).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "backends/headless/png_writer.h"
#include "fresh_demo.h"
#include "support/test_support.h"
#include "whole_play_input.h"

namespace veskar {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
const fs::path kReferenceDir = fs::path(VESKAR_SOURCE_DIR) / "tests" / "e2e" / "reference";

using test::readText;

// The title (the demo opens on it) and into the gallery; the first entry and its variant, the right click
// back to the page, the second page and its tall picture (its bottom, then the pan to its top); the scene
// list, and the second scene replayed by clicking through its pages.
std::string galleryInput() {
    std::string text = "5000 move 400 218\n5100 click left 400 218\n"
                       "6000 move 160 185\n6500 click left 160 185\n7000 click left 160 185\n"
                       "7500 click right 160 185\n8000 move 130 60\n8100 click left 130 60\n"
                       "8500 move 160 185\n8600 click left 160 185\n9000 click left 160 185\n"
                       "12000 click right 160 185\n12500 move 440 540\n12600 click left 440 540\n"
                       "13000 move 400 185\n13500 click left 400 185\n";
    for (int t = 14000; t < 40000; t += 400)
        text += std::to_string(t) + " click left 300 350\n";
    return text + "40500 move 640 185\n";
}

struct Shot {
    std::uint32_t time;
    const char* name;
};
constexpr Shot kShots[] = {
    {5900, "demo-gallery-all-seen"},  {6800, "demo-gallery-picture"},
    {7200, "demo-gallery-variant"},   {8800, "demo-gallery-tall-bottom"},
    {11000, "demo-gallery-tall-top"}, {13200, "demo-gallery-scene-caption"},
    {15000, "demo-gallery-replay"},   {41000, "demo-gallery-back-to-scenes"},
};

TEST(DemoGallery, AfterAWholePlayTheGalleryShowsEverythingAndReplaysAScene) {
    ASSERT_TRUE(fs::exists(kFontFile)) << kFontFile << " is missing (fonts-ipafont-gothic)";
    const test::FreshDemo demo;
    ASSERT_TRUE(demo.built()) << "build the demo target first";
    const fs::path& game = demo.path();
    const fs::path work = game / "run";
    fs::create_directories(work);

    std::ofstream(work / "play.input") << test::wholePlayInput();
    const auto play =
        test::runProgram(VESKAR_EXE, {"--headless", game.string(), "--skip", "--seed", "0", "--input",
                                      (work / "play.input").string(), "--until", "600000"});
    ASSERT_EQ(play.exitCode, 0) << play.err;

    std::ofstream(work / "gallery.input") << galleryInput();
    std::vector<std::string> args = {"--headless", game.string(),
                                     "--seed",     "0",
                                     "--font",     kFontFile,
                                     "--input",    (work / "gallery.input").string(),
                                     "--trace",    (work / "trace.txt").string(),
                                     "--until",    "41100"};
    for (const Shot& s : kShots)
        args.push_back("--screenshot"),
            args.push_back(std::to_string(s.time) + ":" + (work / s.name).string() + ".png");
    const auto run = test::runProgram(VESKAR_EXE, args);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // The title's gallery entry opened the viewer; the replayed scene ran to
    // its end there, and the title script did not go on meanwhile.
    const std::string trace = readText(work / "trace.txt");
    const std::size_t viewer = trace.find(": *viewer VIEW_1  => #45 1\n");
    ASSERT_NE(viewer, std::string::npos) << trace;
    ASSERT_EQ(trace.rfind("\nSTITLE:", viewer), trace.rfind('\n', viewer)) << "the viewer is the title's";
    const std::size_t scene = trace.find("TOWER:1@0:", viewer);
    ASSERT_NE(scene, std::string::npos) << trace;
    const std::string lastLine = trace.substr(trace.rfind('\n', trace.size() - 2) + 1);
    EXPECT_TRUE(lastLine.starts_with("TOWER:") && lastLine.ends_with(": *end  => #15 1\n"))
        << trace.substr(trace.size() - 300);
    EXPECT_EQ(trace.find("\nSTITLE:", viewer), std::string::npos) << "the title went on behind the gallery";
    EXPECT_EQ(trace.find("main:", viewer), std::string::npos);

    const bool update = std::getenv("VESKAR_UPDATE_REFERENCES") != nullptr;
    for (const Shot& s : kShots) {
        SCOPED_TRACE(s.name);
        const fs::path actual = work / (std::string(s.name) + ".png");
        const fs::path reference = kReferenceDir / (std::string(s.name) + ".png");
        if (update) {
            fs::create_directories(kReferenceDir);
            fs::copy_file(actual, reference, fs::copy_options::overwrite_existing);
            continue;
        }
        const auto got = readPng(actual);
        ASSERT_TRUE(got.has_value()) << got.error();
        const auto want = readPng(reference);
        const fs::path keep = kReferenceDir / (std::string(s.name) + ".actual.png");
        if (!want || !(*want == *got)) {
            fs::copy_file(actual, keep, fs::copy_options::overwrite_existing);
            ADD_FAILURE() << s.name
                          << " differs from its reference (or it is missing); actual frame written to "
                          << keep;
        } else {
            fs::remove(keep);
        }
    }
}

} // namespace
} // namespace veskar
