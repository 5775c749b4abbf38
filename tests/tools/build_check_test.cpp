// The checks of `vsktool build`: one broken source tree per case, each with
// the exact message and exit status the build gives.

#include <gtest/gtest.h>

#include <fstream>

#include "backends/headless/png_writer.h"
#include "core/picture.h"
#include "support/test_support.h"

namespace veskar {
namespace {

namespace fs = std::filesystem;
using test::runVsktool;
using test::TempDir;

// The bytes are written in binary mode, so no newline is translated, and missing parent folders
// are created first.
void writeFile(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The message window's place, size, character pitch and characters per row and column, closed by
// END.
constexpr std::string_view kConfig = "TITLE:t\nTXW_OFS_X:0\nTXW_OFS_Y:400\nTXW_SIZE_X:800\nTXW_SIZE_Y:200\n"
                                     "TX_PITCH_X:13\nTX_PITCH_Y:38\nMOJI_MAX_X:50\nMOJI_MAX_Y:4\nEND\n";
// Every name used here exists in the good tree: the two pictures in vk_gra and the label "there"
// in other.txt.
constexpr std::string_view kMain = "*bg a_sky 1\n*gra b_girl\n*call other:there\n>ハナ\nこんにちは。\n\\\n";
constexpr std::string_view kOther = ";called\n:there\n*end\n";

// A tree that builds without a word, changed by one file per case.
void writeGoodTree(const fs::path& src) {
    // The .pak files hold only "x"; these tests depend on their names and never on their contents.
    writeFile(src / "vk_data/_config.txt", kConfig);
    writeFile(src / "vk_data/main.txt", kMain);
    writeFile(src / "vk_data/other.txt", kOther);
    writeFile(src / "vk_gra/a_sky.pak", "x");
    writeFile(src / "vk_gra/b_girl.pak", "x");
    // sys_tw is the message window picture; removing it gives a warning in the strict cases below.
    writeFile(src / "vk_gra/sys_tw.pak", "x");
}

// The build runs with --strict, so even a single warning would fail it.
TEST(BuildCheck, AGoodTreeBuildsSilently) {
    TempDir dir;
    writeGoodTree(dir.path() / "src");
    const auto build =
        runVsktool({"build", "--strict", (dir.path() / "src").string(), (dir.path() / "out").string()});
    EXPECT_EQ(build.exitCode, 0) << build.err;
    EXPECT_EQ(build.err.find("warning"), std::string::npos) << build.err;
    EXPECT_TRUE(fs::exists(dir.path() / "out/vk_data.vsk"));
}

TEST(BuildCheck, EachFaultIsReportedWithItsLine) {
    struct Case {
        // When file is empty, main.txt is deleted instead of replaced, and text is not used.
        const char* file; // replaced in the good tree ("" to delete main.txt)
        const char* text;
        const char* message; // after the source folder
    };
    const Case cases[] = {
        {"vk_data/main.txt", "*bg a_sky\n*frobnicate 3\n",
         "vk_data/main.txt:2:2: error: unknown command 'frobnicate'"},
        {"vk_data/main.txt", "*bg a_sky\n*gar b_girl\n",
         "vk_data/main.txt:2:2: error: unknown command 'gar' (did you mean 'gra'?)"},
        {"vk_data/main.txt", "*go nowehre\n:nowhere\n",
         "vk_data/main.txt:1:5: error: label 'nowehre' does not exist in script 'main' (did you mean "
         "'nowhere'?)"},
        // Blocks and the commands that read them.
        {"vk_data/main.txt", "*select\n{はい\nyes\n{いいえ\nno\n",
         "vk_data/main.txt:1:2: error: *select has no line '}' after it to close its choices; at run time "
         "the "
         "script ends here"},
        {"vk_data/main.txt", "*cjmp V001\n{\nzero\n{\none\n",
         "vk_data/main.txt:1:2: error: *cjmp has no line '}' after it to close its cases; at run time the "
         "script "
         "ends here"},
        {"vk_data/main.txt", "*switch\n{(V001=1)\none\n",
         "vk_data/main.txt:1:2: error: *switch has no line '}' after it to close its cases; at run time the "
         "script ends here"},
        {"vk_data/main.txt", "*clickmap harbour\n{港\n",
         "vk_data/main.txt:1:2: error: *clickmap has no line '}' after it to close its choices; at run time "
         "the "
         "script ends here"},
        {"vk_data/main.txt", "*switch lens\n{:lens(V001=1)\none\n",
         "vk_data/main.txt:1:2: error: *switch lens has no line '}:lens' after it; at run time the script "
         "ends "
         "here"},
        {"vk_data/main.txt", "はい\n{\nskipped\n",
         "vk_data/main.txt:2:1: error: block '{' has no line '}' after it; at run time the script ends here"},
        {"vk_data/main.txt", "*select\n}\n",
         "vk_data/main.txt:1:2: error: *select has no choices: each choice is a line '{' with its text, "
         "before "
         "the closing '}'"},
        {"vk_data/main.txt", "*if V001=2 park\n:park\n",
         "vk_data/main.txt:1:5: error: the condition of *if must be in parentheses: *if (V001=2) park"},
        // Arguments, against the command table.
        {"vk_data/main.txt", "*bg\n", "vk_data/main.txt:1:2: error: *bg needs NAME [MODE]"},
        {"vk_data/main.txt", "*sleep\n", "vk_data/main.txt:1:2: error: *sleep needs MS"},
        {"vk_data/main.txt", "*music\n", "vk_data/main.txt:1:2: error: *music needs N"},
        {"vk_data/main.txt", "*sleep 20 30\n",
         "vk_data/main.txt:1:11: error: extra argument '30': *sleep needs MS"},
        {"vk_data/main.txt", "*sleep long\n",
         "vk_data/main.txt:1:8: error: 'long' is not a number: *sleep needs MS"},
        {"vk_data/main.txt", "*ptset 0,0,64,64\n",
         "vk_data/main.txt:1:8: error: *ptset needs X1,Y1,X2,Y2,X,Y (4 of 6 given)"},
        {"vk_data/main.txt", "*endgame\n",
         "vk_data/main.txt:1:5: error: *end takes no arguments; 'game' is never read"},
        // Sizes, music, and the pictures the engine draws with.
        {"vk_data/main.txt", "*music 2\n",
         "vk_data/main.txt:1:8: error: *music 2 plays 'M02', which vk_bgm does not hold"},
        {"vk_data/main.txt", "*bg a_small 1\n",
         "vk_data/main.txt:1:5: error: background 'a_small' is 640 x 480, not 800 x 600: the rest of the "
         "screen "
         "stays black"},
        {"vk_data/main.txt", "*bg a_sky\n*select\n{はい\n}\n",
         "vk_data/main.txt:2:1: error: *select needs picture 'sys_sw', which no picture archive holds; "
         "without it "
         "the choices cannot be clicked"},
        {"vk_data/main.txt", "あ[frob 1]い\n", "vk_data/main.txt:1:2: error: unknown tag '[frob'"},
        {"vk_data/main.txt", "*go nowhere\n",
         "vk_data/main.txt:1:5: error: label 'nowhere' does not exist in script 'main'"},
        {"vk_data/main.txt", "*chain missing\n",
         "vk_data/main.txt:1:8: error: script 'missing' does not exist"},
        {"vk_data/main.txt", "*call other:gone\n",
         "vk_data/main.txt:1:13: error: label 'gone' does not exist in script 'other'"},
        {"vk_data/main.txt", "*if (V001=1) nowhere\n",
         "vk_data/main.txt:1:14: error: label 'nowhere' does not exist in script 'main'"},
        {"vk_data/main.txt", "*if (V001=1) *frob\n", "vk_data/main.txt:1:15: error: unknown command 'frob'"},
        {"vk_data/main.txt", "*bg a_sky\n*gra b_nobody 1\n",
         "vk_data/main.txt:2:6: error: no picture archive holds 'b_nobody'"},
        {"vk_data/main.txt", "*spr b_girl,b_ghost\n",
         "vk_data/main.txt:1:13: error: no picture archive holds 'b_ghost'"},
        {"vk_data/main.txt", "*bg a_sky 99\n",
         "vk_data/main.txt:1:5: error: transition 99 is out of range 0-22"},
        {"vk_data/main.txt", "*spr b_girl,23\n",
         "vk_data/main.txt:1:13: error: transition 23 is out of range 0-22"},
        {"vk_data/main.txt", "値は[?V001+#]です\n",
         "vk_data/main.txt:1:5: error: expression 'V001+#' does not parse"},
        {"vk_data/main.txt", "!V001=3+@\n",
         "vk_data/main.txt:1:2: error: assignment 'V001=3+@' does not parse"},
        {"vk_data/main.txt", "*cjmp V001$\n",
         "vk_data/main.txt:1:7: error: expression 'V001$' does not parse"},
        {"vk_data/main.txt", "色[col 9]だ\n",
         "vk_data/main.txt:1:7: error: text colour 9 is out of range 0-7"},
        {"vk_data/main.txt", "*se bang\n", "vk_data/main.txt:1:5: error: no sound archive holds 'bang'"},
        {"vk_data/_config.txt", "TITLE:t\nTX_PITCH_X=13\n",
         "vk_data/_config.txt:2:1: error: not a KEY:VALUE line"},
        {"vk_data/_config.txt", "this is garbage\n", "vk_data/_config.txt:1:1: error: not a KEY:VALUE line"},
        {"vk_data/_config.txt", "TITEL:t\n",
         "vk_data/_config.txt:1:1: error: unknown key 'TITEL' (did you mean 'TITLE'?)"},
        {"vk_data/_config.txt", "TXW_SIZE_X:wide\n",
         "vk_data/_config.txt:1:12: error: TXW_SIZE_X: 'wide' is not an integer"},
        {"vk_data/_config.txt", "NAME:1,はな,ZZZ\n",
         "vk_data/_config.txt:1:11: error: NAME colour 'ZZZ': three characters R, G, B, each 0-9, A-F or G"},
        {"vk_data/_config.txt", "NAME:60,はな,FFF\n",
         "vk_data/_config.txt:1:6: error: _config: NAME entry 60 is outside 0-59; line ignored"},
        {"vk_data/_config.txt", "TXW_COLOR_R:300\n",
         "vk_data/_config.txt:1:13: error: TXW_COLOR_R 300 is out of range 0-255"},
        {"vk_data/_config.txt", "MOJI_MAX_Y:99\n",
         "vk_data/_config.txt:1:12: error: _config: MOJI_MAX_Y 99 is outside 0-20; 20 used"},
        {"vk_data/_config.txt", "TXW_SIZE_X:760\nTXW_SIZE_Y:168\nEND\n",
         "vk_data/_config.txt:3:1: error: the message window needs TX_PITCH_X (a number above 0); without it "
         "the text is drawn in one place"},
        {"", "", "vk_data/main.txt: error: the game has no script 'main' (main.txt), which it starts with"},
        // Every character CP932 cannot hold, not only the first.
        {"vk_data/main.txt", "♥a♥\n",
         "vk_data/main.txt:1:1: error: character '♥' (U+2665) cannot be written in CP932\n"
         "vk_data/main.txt:1:3: error: character '♥' (U+2665) cannot be written in CP932"},
        // Folders and files the engine would never read.
        {"vk_music/M01.wav", "x",
         "vk_music: error: 'vk_music' is not an archive folder, and the engine reads no other "
         "(did you mean 'vk_bgm'?)"},
        {"vk_ogg/V01.ogg", "x",
         "vk_ogg: error: 'vk_ogg' is not an archive folder, and the engine reads no other (did "
         "you mean 'vk_ogg1'?)"},
        {"vk_bgm/M01.ogg", "x",
         "vk_bgm/M01.ogg: error: vk_bgm takes music as .wav files (16-bit PCM), which the "
         "build encodes; a .ogg file would never play"},
        {"vk_bgm/M1.wav", "x",
         "vk_bgm/M1.wav: error: *music 1 plays 'M01', never 'M1': name the file M01.wav"},
        {"vk_ogg1/V01.wav", "x",
         "vk_ogg1/V01.wav: error: vk_ogg1 takes voices as Ogg Vorbis (.ogg) files; a .wav "
         "file would never play"},
        {"vk_gra/c_cat.gif", "x",
         "vk_gra/c_cat.gif: error: vk_gra takes pictures as .png or .bmp files, which the "
         "build converts; a .gif file would never show"},
    };
    // Each case gets a fresh temporary tree, so no broken file carries over into the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        TempDir dir;
        const fs::path src = dir.path() / "src";
        writeGoodTree(src);
        // A 640 x 480 PNG is added to every tree so that the "*bg a_small" case has a picture of
        // the wrong size to check.
        ASSERT_TRUE(writePng(Picture(640, 480), src / "vk_gra/a_small.png"));
        if (*c.file)
            writeFile(src / c.file, c.text);
        else
            fs::remove(src / "vk_data/main.txt");
        // The build runs without --strict, so exit status 1 here comes from errors alone.
        const auto build = runVsktool({"build", src.string(), (dir.path() / "out").string()});
        EXPECT_EQ(build.exitCode, 1);
        std::string expected;
        // Each line of a message gets the source folder and a slash in front of it. For example,
        // "vk_music: error: ..." becomes "<src>/vk_music: error: ...\n", and the two-line CP932
        // case becomes two prefixed lines.
        for (std::string_view rest = c.message; !rest.empty();) {
            const std::size_t end = rest.find('\n');
            expected += src.string() + "/" + std::string(rest.substr(0, end)) + "\n";
            // When no newline is left, end is npos, substr has taken the whole rest and the loop
            // ends; otherwise the line and its newline are dropped.
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        }
        // This uses find rather than equality because the summary line and other text follow the
        // message.
        EXPECT_NE(build.err.find(expected), std::string::npos) << build.err;
        // Either wording fits the count: "1 error, ..." or "2 errors, ...".
        EXPECT_TRUE(build.err.find(" error, ") != std::string::npos ||
                    build.err.find(" errors, ") != std::string::npos)
            << "a summary line counts the errors:\n"
            << build.err;
        // Errors stop the build before vk_data.vsk is written.
        EXPECT_FALSE(fs::exists(dir.path() / "out/vk_data.vsk")) << "a game with errors is not written";
    }
}

// Everything found is said, sorted by file and line, and counted at the end.
TEST(BuildCheck, EveryProblemIsSaidAndCounted) {
    TempDir dir;
    const fs::path src = dir.path() / "src";
    writeGoodTree(src);
    writeFile(src / "vk_data/main.txt",
              "*bg a_sky\n*gra b_girl\n*call other:there\n*sleep\n:spare\n*music 1\n");
    const auto build = runVsktool({"build", src.string(), (dir.path() / "out").string()});
    EXPECT_EQ(build.exitCode, 1);
    const std::string main = src.string() + "/vk_data/main.txt";
    // Equality pins the whole output: messages in line order, then the count line, then "nothing
    // written".
    EXPECT_EQ(build.err, main + ":4:2: error: *sleep needs MS\n" + main +
                             ":5:1: warning: label 'spare' is never used\n" + main +
                             ":6:8: error: *music 1 plays 'M01', which vk_bgm does not hold\n"
                             "2 errors, 1 warning\nvsktool: nothing written\n");
}

// A script the engine would refuse for its size is named with the line where
// it passes the script buffer.
TEST(BuildCheck, AScriptOverTheScriptBufferIsAnError) {
    TempDir dir;
    const fs::path src = dir.path() / "src";
    writeGoodTree(src);
    std::string big;
    for (int i = 0; i < 30000; ++i)
        big += "あいうえおかきくけこ\n"; // 20 bytes and a NUL in CP932
    writeFile(src / "vk_data/main.txt", big);
    const auto build = runVsktool({"build", src.string(), (dir.path() / "out").string()});
    EXPECT_EQ(build.exitCode, 1);
    // On failure only the first 2000 characters of stderr are printed.
    EXPECT_NE(
        build.err.find(src.string() +
                       "/vk_data/main.txt:12484:1: error: the script is 630000 bytes and passes the engine's "
                       "262144-byte script buffer on this line; the engine would not load it: split it with "
                       "*chain or *call\n"),
        std::string::npos)
        << build.err.substr(0, 2000);
}

// The definitions of the closing sequences are read as the engine reads
// them, not as scripts to run: a script named by `roll`, "sroll" and "endroll".
TEST(BuildCheck, ClosingSequenceDefinitionsAreCheckedAsTheEngineReadsThem) {
    TempDir dir;
    const fs::path src = dir.path() / "src";
    writeGoodTree(src);
    writeFile(src / "vk_data/main.txt",
              std::string(kMain) + "*roll ed_roll\n*sroll\n*special 5\n*roll gone\n");
    // The capitalised lines are roll definitions: the missing picture is reported by its
    // upper-case name, and the window is wider than 800.
    writeFile(src / "vk_data/ed_roll.txt",
              "*GRA b_nobody,2\n*WIN 0,0,900,600\n*CENTER XY\nお礼\n*PUT 1\n*WAIT 30\n");
    // The sroll list has no closing "}", which is only a warning.
    writeFile(src / "vk_data/sroll.txt", "staff\nlist\n");
    // The first line of endroll.txt, "fast", is not a frame period of 1 ... 1000 ms.
    writeFile(src / "vk_data/endroll.txt", "fast\n*\ncredit\n");
    const auto build = runVsktool({"build", src.string(), (dir.path() / "out").string()});
    EXPECT_EQ(build.exitCode, 1);
    for (const char* message : {
             "vk_data/main.txt:10:1: error: roll definition 'gone' does not exist",
             "vk_data/ed_roll.txt:1:1: error: no picture archive holds 'B_NOBODY'",
             "vk_data/ed_roll.txt:2:1: warning: WIN 0,0,900,600 is not a box inside the 800 x 600 screen",
             "vk_data/sroll.txt: warning: no line \"}\" ends the list; it ends with the script",
             "vk_data/endroll.txt:1:1: error: the first line must be the frame period in ms, 1 ... 1000",
         })
        EXPECT_NE(build.err.find(src.string() + "/" + message + "\n"), std::string::npos)
            << message << build.err;
    // No command of the roll files may be reported as an unknown script command, since they are
    // not read as scripts.
    EXPECT_EQ(build.err.find("unknown command"), std::string::npos) << build.err;
    EXPECT_EQ(build.err.find("ed_roll.txt:6"), std::string::npos) << build.err;
}

TEST(BuildCheck, WarningsStopTheBuildOnlyWhenStrict) {
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    };
    // Each case makes a good tree differ in one way that deserves only a warning; a null text
    // deletes the file instead of writing it.
    const Case cases[] = {
        {"vk_data/other.txt", ":there\n:spare\n*end\n",
         "vk_data/other.txt:2:1: warning: label 'spare' is never used"},
        {"vk_gra/c_unused.pak", "x", "vk_gra/c_unused.pak: warning: picture 'c_unused' is never shown"},
        {"vk_data/_config.txt",
         "TITLE:t\nTXW_OFS_X:0\nTXW_OFS_Y:400\nTXW_SIZE_X:800\nTXW_SIZE_Y:200\nTX_PITCH_X:13\nTX_PITCH_Y:38\n"
         "MOJI_MAX_X:50\nMOJI_MAX_Y:4\nEND\nTITLE:late\n",
         "vk_data/_config.txt:11:1: warning: line after END is not read"},
        {"vk_gra/sys_tw.pak", nullptr,
         "vk_data/main.txt:4:1: warning: the message window needs picture 'sys_tw', which no picture archive "
         "holds; "
         "the text is shown without a window"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        TempDir dir;
        const fs::path src = dir.path() / "src";
        writeGoodTree(src);
        if (c.text)
            writeFile(src / c.file, c.text);
        else
            fs::remove(src / c.file);
        // Without --strict, a warning is printed but the build still succeeds.
        const auto plain = runVsktool({"build", src.string(), (dir.path() / "out").string()});
        EXPECT_EQ(plain.exitCode, 0) << plain.err;
        EXPECT_NE(plain.err.find(c.message), std::string::npos) << plain.err;
        // The strict build writes to its own folder and must fail on the same tree with the notice
        // that warnings count as errors.
        const auto strict = runVsktool({"build", "--strict", src.string(), (dir.path() / "strict").string()});
        EXPECT_EQ(strict.exitCode, 1) << strict.err;
        EXPECT_NE(strict.err.find("--strict: warnings count as errors"), std::string::npos) << strict.err;
    }
}

} // namespace
} // namespace veskar
