// Whole headless runs of the veskar program.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "backends/headless/png_writer.h"
#include "graphics/animation_entry.h"
#include "graphics/jpeg_decoder.h"
#include "graphics/jpeg_encoder.h"
#include "platform/font_source.h"
#include "support/fixture_game.h"
#include "support/headless_rig.h"

namespace veskar {
namespace {
using test::HeadlessRig;

// exitCode is -1 when the pipe could not be opened or the child did not end with a normal exit;
// output holds whatever text arrived before that.
struct RunResult {
    int exitCode;
    std::string output; // stdout and stderr together
};

// `environment`: blank-separated NAME=VALUE settings for the run.
RunResult runVeskar(const std::string& args, const std::string& environment = {}) {
    // The shell splits this line into words, so an argument or setting that contains a blank
    // becomes several words. With an empty `environment`, `env` just runs the program unchanged.
    // `2>&1` sends stderr into the same pipe as stdout.
    const std::string command = "env " + environment + " " + std::string(VESKAR_EXE) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    // fgets stops after 511 characters or at a newline, so a long line arrives in several pieces;
    // they are appended in order, so output stays whole.
    while (pipe && fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    // pclose gives the wait status of the shell; a child stopped by a signal fails WIFEXITED and
    // yields -1.
    const int status = pipe ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// The player sees one message box; stderr says which folder or archive, and
// the exit code is 3.
// veskar with the environment variables `names` (blank-separated) removed.
RunResult runProgramWithout(const std::string& names, const std::string& args) {
    // Builds `env -u NAME` once per name. For "DISPLAY WAYLAND_DISPLAY": start 0 finds the blank
    // at 7, giving "-u DISPLAY"; start 8 finds no blank, so end becomes the size 23, giving "-u
    // WAYLAND_DISPLAY"; start 24 ends the loop.
    std::string command = "env";
    std::size_t start = 0;
    while (start < names.size()) {
        const std::size_t end = std::min(names.find(' ', start), names.size());
        command += " -u " + names.substr(start, end - start);
        start = end + 1;
    }
    const std::string full = command + " " + std::string(VESKAR_EXE) + " " + args + " 2>&1";
    FILE* pipe = popen(full.c_str(), "r");
    std::string output;
    char buffer[512];
    while (pipe && fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = pipe ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Each case changes a fresh game folder, runs the real program headless, and expects exit code 3,
// a stderr line naming the path, and the Japanese error box as the very last output.
TEST(HeadlessRun, MissingOrDamagedGameDataIsNamedOnStderr) {
    const std::string box = "veskar: message box [Error!] ゲームデータを読み込めません。 -> OK\n";
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        std::string expected; // with DIR for the game folder
    };
    const Case cases[] = {
        {"no such folder", [](const std::filesystem::path& d) { std::filesystem::remove_all(d); },
         "veskar: cannot start the game: the game folder DIR does not exist\n" + box},
        {"an empty folder", [](const std::filesystem::path&) {},
         "veskar: cannot start the game: DIR/vk_data.vsk is missing\n" + box},
        {"a damaged script archive",
         [](const std::filesystem::path& d) { std::ofstream(d / "vk_data.vsk") << "garbage"; },
         "veskar: DIR/vk_data.vsk: damaged index: the index claims 1651663207 entries but the file holds "
         "only 0\nveskar: DIR/vk_data.vsk holds no script 'main'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const auto game = dir.path() / "game";
        std::filesystem::create_directories(game);
        c.make(game);
        const auto result = runVeskar("--headless " + game.string() + " --until 5000");
        EXPECT_EQ(result.exitCode, 3);
        std::string expected = c.expected;
        // Replaces every DIR in the expected text with the real folder path; each search starts
        // again from the beginning.
        for (std::size_t at; (at = expected.find("DIR")) != std::string::npos;)
            expected.replace(at, 3, game.string());
        // A search, not an equality, because other lines may come before the expected ones.
        EXPECT_NE(result.output.find(expected), std::string::npos) << result.output;
        EXPECT_TRUE(result.output.ends_with(box)) << result.output;
    }
}

// The script archive is valid here; only the picture archive is removed after writing, and that
// too stops the start with exit code 3.
TEST(HeadlessRun, MissingPicturesAreNamedToo) {
    test::FixtureGame game;
    game.addScript("main", "テスト\n");
    const auto dir = game.write();
    std::filesystem::remove(dir / "vk_gra.vsk");
    const auto result = runVeskar("--headless " + dir.string() + " --until 5000");
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_NE(
        result.output.find("veskar: cannot start the game: " + (dir / "vk_gra.vsk").string() + " is missing"),
        std::string::npos)
        << result.output;
}

// No --headless and an empty folder: the exact one-line output with exit 4 shows the display check
// comes before any game data is read, which would otherwise give exit 3.
TEST(HeadlessRun, AWindowWithoutADisplayIsOnePlainLine) {
    test::TempDir dir;
    const auto result = runProgramWithout("DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM", dir.path().string());
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_EQ(result.output, "veskar: no display: use --headless or set DISPLAY\n");
}

// Script problems reach stderr once each, with the script and the line.
TEST(HeadlessRun, ScriptProblemsNameTheScriptAndLine) {
    test::FixtureGame game;
    game.addEntry("vk_gra.vsk", "A01", std::string_view("unused"));
    game.addScript("main", ";start\n*frob 1\n*go nowhere\n値[?V001+#]\n*call sub\n");
    game.addScript("sub", "\n*go away\n");
    const auto dir = game.write();
    const auto result = runVeskar("--headless " + dir.string() + " --skip --until 3000");
    EXPECT_EQ(result.exitCode, 0);
    for (const char* line : {"main:2:1: error: unknown command 'frob'\n",
                             "main:3:1: error: label 'nowhere' not found in script 'main'\n",
                             "main:4:4: error: expression does not parse: V001+#] (無効数式)\n",
                             "sub:2:1: error: label 'away' not found in script 'sub'\n"})
        EXPECT_NE(result.output.find(line), std::string::npos) << line << result.output;
}

// A picture no archive holds is named once, at the first line that asks for
// it, whatever command asks.
TEST(HeadlessRun, PicturesNoArchiveHoldsAreNamedOnceWithTheLine) {
    test::FixtureGame game;
    game.addEntry("vk_gra.vsk", "A01", std::string_view("unused"));
    game.addScript("main", "*gra a_nowhere 1\n*gra a_nowhere 4\n*bg a_gone 1\n*spr b_lost,1\n*ovr o_none,1\n"
                           "*partsload p_none,p_two\n*wipeset w_none\n*direct d_none,10,0,0\n*bg a_gone 1\n");
    const auto dir = game.write();
    const auto result = runVeskar("--headless " + dir.string() + " --until 3000");
    EXPECT_EQ(result.exitCode, 0);
    for (const char* line : {"main:1:1: error: picture 'a_nowhere' is in no picture archive\n",
                             "main:3:1: error: picture 'a_gone' is in no picture archive\n",
                             "main:4:1: error: picture 'B_LOST' is in no picture archive\n",
                             "main:4:1: error: picture 'M_LOST' is in no picture archive\n",
                             "main:5:1: error: picture 'o_none' is in no picture archive\n",
                             "main:6:1: error: picture 'p_none' is in no picture archive\n",
                             "main:6:1: error: picture 'p_two' is in no picture archive\n",
                             "main:7:1: error: picture 'w_none' is in no picture archive\n",
                             "main:8:1: error: picture 'd_none' is in no picture archive\n"})
        EXPECT_NE(result.output.find(line), std::string::npos) << line << result.output;
    // A second search starting just past the first hit must fail, so each name appears exactly
    // once in the whole output.
    for (const char* name : {"'a_nowhere'", "'a_gone'", "'B_LOST'"}) {
        const auto first = result.output.find(name);
        EXPECT_EQ(result.output.find(name, first + 1), std::string::npos) << name << " twice:\n"
                                                                          << result.output;
    }
}

// The in-process rig over an empty folder: run returns 3 with exactly one message box, and the
// clock never ticks.
TEST(HeadlessRun, MissingGameDataClosesOnTheFirstPass) {
    test::TempDir dir;
    HeadlessRig rig(dir.path());
    EXPECT_EQ(rig.host.run(), 3);
    EXPECT_TRUE(rig.host.closed());
    EXPECT_EQ(rig.host.messageBoxCount(), 1);
    EXPECT_EQ(rig.host.clock().tickCount(), 0u) << "closes on the first pass";
}

// A font source that draws every glyph as a full square, or as nothing.
class FakeFonts : public FontSource {
public:
    // `ink` picks between a full square for every glyph and an empty raster.
    explicit FakeFonts(bool ink) : ink_(ink) {}
    // Records the pixel size so later metrics and glyphs use it; 24 holds until a face is
    // selected.
    void selectFace(const std::string&, int pixelSize, bool) override { size_ = pixelSize; }
    FontMetrics metrics() override { return {size_, 0, size_}; }
    GlyphRaster glyph(std::uint16_t) override {
        if (!ink_) return {};
        const auto side = static_cast<std::size_t>(size_);
        // A size_ by size_ raster in which every byte is 64.
        return {size_, size_, 0, size_, size_, std::vector<std::uint8_t>(side * side, 64)};
    }

private:
    bool ink_;
    int size_ = 24;
};

// Without a face that draws Japanese the game does not start: one message box
// names the package, and the run ends with 6. A game run without any font
// source (as these tests run most games) is not asked.
TEST(HeadlessRun, AFontThatDrawsNothingStopsTheStart) {
    // The same game runs three times: a font source with no ink, one with ink, and none at all.
    test::FixtureGame game;
    game.addEntry("vk_gra.vsk", "A01", std::string_view("unused"));
    game.addScript("main", "テスト\n");
    const auto dir = game.write();
    FakeFonts blank(false), inked(true);
    const struct {
        const char* what;
        FontSource* fonts;
        int exitCode;
        int boxes;
    } cases[] = {{"no ink", &blank, 6, 1}, {"ink", &inked, 0, 0}, {"no font source", nullptr, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessOptions options;
        options.until = 2000;
        HeadlessRig rig(dir, std::move(options), 1, c.fonts);
        EXPECT_EQ(rig.host.run(), c.exitCode);
        EXPECT_EQ(rig.host.messageBoxCount(), c.boxes);
        // startFailure matches the run's exit code, which is 0 when the start succeeded.
        EXPECT_EQ(rig.engine.startFailure(), c.exitCode);
    }
}

// The real program, with fontconfig finding no face at all and with a
// --font file that is no font.
TEST(HeadlessRun, NoJapaneseFontNamesThePackage) {
    test::FixtureGame game;
    game.addEntry("vk_gra.vsk", "A01", std::string_view("unused"));
    game.addScript("main", "テスト\n");
    const auto dir = game.write();
    test::TempDir temp;
    // A configuration with no font folder: fontconfig knows no face.
    std::ofstream(temp.path() / "fonts.conf")
        << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << (temp.path() / "cache").string()
        << "</cachedir></fontconfig>\n";
    std::ofstream(temp.path() / "notafont.ttf") << "not a font";

    const std::string expected =
        "veskar: cannot start the game: no installed font can draw its Japanese text; install the package "
        "fonts-ipafont-gothic\n"
        "veskar: message box [Error!] No installed font can show this game's Japanese text. Install the "
        "package fonts-ipafont-gothic (for example: sudo apt install fonts-ipafont-gothic). -> OK\n";
    const struct {
        const char* what;
        std::string environment;
        std::string options;
    } cases[] = {
        {"fontconfig finds nothing", "FONTCONFIG_FILE=" + (temp.path() / "fonts.conf").string(), ""},
        {"--font is no font", "", " --font " + (temp.path() / "notafont.ttf").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result =
            runVeskar("--headless " + dir.string() + " --until 2000" + c.options, c.environment);
        EXPECT_EQ(result.exitCode, 6);
        // Both cases must end with the same two lines: the stderr reason, then the message box
        // naming the package.
        EXPECT_TRUE(result.output.ends_with(expected)) << result.output;
    }
}

TEST(HeadlessRun, BadArgumentsAreExplained) {
    // Each argument list must exit with 2 and print its explanation; the last one names a folder
    // but leaves out --headless.
    const std::pair<const char*, const char*> cases[] = {
        {"--headless", "--headless needs a game folder"},
        {"--headless x --until soon", "--until needs a number of milliseconds"},
        {"--headless x --screenshot frame.png", "--screenshot needs MS:PATH"},
        {"--frobnicate", "unknown option '--frobnicate'"},
        {"x --until 5", "need --headless"},
    };
    for (const auto& [args, message] : cases) {
        const auto result = runVeskar(args);
        EXPECT_EQ(result.exitCode, 2) << args;
        EXPECT_NE(result.output.find(message), std::string::npos) << args << "\n" << result.output;
    }
}

TEST(HeadlessRun, HelpDescribesTheOptions) {
    const auto result = runVeskar("--help");
    EXPECT_EQ(result.exitCode, 0);
    // --help exits 0 and mentions each of these options somewhere in its text.
    for (const char* option : {"--headless", "--until", "--input", "--screenshot", "--seed", "--settings"})
        EXPECT_NE(result.output.find(option), std::string::npos) << option;
}

// Reads the whole file as bytes; a missing file yields an empty string, because the stream fails
// at once.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Closing the window while `gra` runs its transition cuts the transition
// short, then `gra` asks whether to quit: OK ends the game, Cancel goes on.
TEST(HeadlessRun, ClosingDuringATransitionAsksAfterIt) {
    const struct {
        const char* answer;
        bool quits;
    } cases[] = {{"ok", true}, {"cancel", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        test::FixtureGame game;
        // Mode 7 (the circle) takes 1.5 s; the close comes 400 ms into it.
        game.addEntry("vk_gra.vsk", "A01", std::string_view("unused"));
        game.addScript("main", "*gra SG00 4\n@sleep 300\n*gra S0G0 7\n@sleep 3000\n*bg S00G 1\n");
        const auto dir = game.write();
        // The input file closes the window at 700 ms, then gives the answer to the quit question.
        std::ofstream(dir / "input.txt") << "700 close\nanswer " << c.answer << "\n";
        const auto result =
            runVeskar("--headless " + dir.string() + " --until 6000 --input " + (dir / "input.txt").string() +
                      " --trace " + (dir / "trace.txt").string());
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_NE(result.output.find("message box [確認] ゲームを終了しますか？ -> " +
                                     std::string(c.quits ? "OK" : "Cancel")),
                  std::string::npos)
            << result.output;
        const std::string trace = readText(dir / "trace.txt");
        // The trace shows the circle transition's `gra` returning 1, which marks it as cut short.
        EXPECT_NE(trace.find("*gra S0G0 7  => #0 1"), std::string::npos) << "cut short: result 1\n" << trace;
        // The later `*bg` line is traced only when the answer was Cancel and the game went on.
        EXPECT_EQ(trace.find("*bg S00G 1") != std::string::npos, !c.quits) << trace;
    }
}

// F and Alt+Return from an input file reach the window, not the game: the
// host records each change of mode, and the page still waits for its click.
TEST(HeadlessRun, FullScreenFromTheKeysIsRecorded) {
    test::FixtureGame game;
    game.addEntry("vk_gra.vsk", "blank", std::string_view("x"));
    game.addScript("main", "a page\n\\\nthe next page\n\\\n");
    HeadlessOptions options;
    options.until = 2000;
    // The keys come at 500, 900 and 1300 ms; the last uses lower case and still counts as a
    // change.
    auto input = parseInputScript("500 key down F\n900 key down Alt+Return\n1300 key down alt+return\n");
    ASSERT_TRUE(input) << input.error();
    options.input = *input;
    HeadlessRig rig(game.write(), std::move(options));
    EXPECT_EQ(rig.host.run(), 0);
    // The last change is the end of the game leaving full screen.
    EXPECT_EQ(rig.host.screenModes(), (std::vector<int>{1, 0, 1, 0}));
    // The saved setting keeps the last mode the keys chose, even though the end of the game left
    // full screen.
    EXPECT_EQ(rig.engine.settings.SMode, 1);
    // Six is the length of "a page", so none of the keys turned the page.
    EXPECT_EQ(rig.engine.layout.pageChars, 6) << "\"a page\" still waits for its click";
}

// A screenshot shows the window as it stands at its moment, also when that
// moment falls inside a wait of a blocking loop: half-way through an
// animation frame of a second, that frame, not the next one.
TEST(HeadlessRun, AScreenshotInsideABlockingWaitShowsTheWindowOfThatMoment) {
    const Colour colours[] = {makeColour(220, 20, 20), makeColour(20, 20, 220), makeColour(20, 220, 20)};
    std::vector<AnimationFrameData> frames;
    for (const Colour c : colours) {
        Picture p(64, 64);
        p.fill(c);
        // Each frame is a full 64 x 64 JPEG of one flat colour.
        frames.push_back({AnimationFrameKind::Full, 0, 0, EncodeJpeg(p)});
    }
    test::FixtureGame game;
    game.addEntry("vk_gra.vsk", "A01", std::string_view("unused"));
    game.addEntry("vk_anim.vsk", "LAMP", writeAnimationEntry(1000, 64, 64, frames, {}));
    // The long sleep keeps the script in a blocking wait well past the 4000 ms end of the run.
    game.addScript("main", "*anim LAMP,0,0,0\n*sleep 100000\n");
    const auto dir = game.write();
    HeadlessOptions options;
    options.until = 4000;
    options.screenshots = {{500, dir / "a.png"}, {1500, dir / "b.png"}, {3500, dir / "c.png"}};
    test::HeadlessRig rig(dir, std::move(options));
    ASSERT_EQ(rig.host.run(), 0);
    const auto shown = [&](const char* name) -> Colour {
        const auto png = readPng(dir / name);
        // A missing or unreadable PNG gives 0, so the comparison fails instead of reading through
        // an empty result.
        return png ? png->pixel(8, 8) : 0;
    };
    const auto decoded = [](Colour c) {
        Picture p(16, 16);
        p.fill(c);
        // JPEG is lossy, so the expected colour is the flat colour after one encode and decode,
        // not the raw colour.
        return DecodeJpeg(EncodeJpeg(p))->pixel(8, 8);
    };
    EXPECT_EQ(shown("a.png"), decoded(colours[0]));
    EXPECT_EQ(shown("b.png"), decoded(colours[1]));
    EXPECT_EQ(shown("c.png"), decoded(colours[2]));
}

TEST(PngWriter, RoundTripsAPicture) {
    test::TempDir dir;
    Picture picture(3, 2);
    picture.setPixel(0, 0, makeColour(255, 0, 0));
    picture.setPixel(2, 1, makeColour(1, 2, 3));
    const auto path = dir.path() / "p.png";
    ASSERT_TRUE(writePng(picture, path));
    const auto back = readPng(path);
    ASSERT_TRUE(back) << back.error();
    // Equality covers every pixel, including the four left as the constructor made them.
    EXPECT_EQ(*back, picture);
}

} // namespace
} // namespace veskar
