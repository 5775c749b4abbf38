// Every file under tests/malformed/ goes through what reads it, on its own or
// in a tiny game played headless: each must end cleanly, in bounded time,
// saying what was wrong in one line.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "archive/archive_index.h"
#include "backends/headless/input_script.h"
#include "core/files.h"
#include "extras/record_slots.h"
#include "graphics/animation_entry.h"
#include "graphics/bmp_reader.h"
#include "graphics/jpeg_decoder.h"
#include "graphics/packed_picture.h"
#include "hostile_games.h"
#include "save/slot_check.h"
#include "shell/exit_codes.h"
#include "sound/ogg_voice.h"
#include "sound/wady.h"
#include "sound/wav_file.h"

namespace veskar {
namespace {

namespace fs = std::filesystem;
using Bytes = std::span<const std::uint8_t>;

const fs::path kFolder = fs::path(VESKAR_SOURCE_DIR) / "tests" / "malformed";

std::string text(Bytes bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::size_t lineCount(const std::string& s) {
    return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n'));
}

// A decoder refuses in one line that says why; what it accepts is whole.
void expectCleanPicture(const std::expected<Picture, std::string>& picture) {
    if (!picture) {
        EXPECT_FALSE(picture.error().empty());
        EXPECT_EQ(picture.error().find('\n'), std::string::npos) << picture.error();
        return;
    }
    EXPECT_EQ(picture->bytes().size(), std::size_t(picture->width()) * std::size_t(picture->height()) * 3);
}

// A game ends by itself or by its time limit, quickly, and what the engine
// says stays short: no message repeats, and a damaged file is said once. A
// game definition the engine refuses ends the game at once, with the exit
// code that says so.
void expectCleanRun(const test::HostileGame& game, std::size_t mostLines, std::uint32_t until = 10'000,
                    long long wallMs = 10'000) {
    const auto run = test::playHostile(game, until);
    EXPECT_TRUE(run.exitCode == kExitGameEnded || run.exitCode == kExitGameDataMissing) << run.exitCode;
    // A wait already begun ends by itself: `direct` waits at most 60 s.
    EXPECT_LE(run.virtualEnd, 60'000u + 100);
    EXPECT_LT(run.wall.count(), wallMs);
    EXPECT_LE(lineCount(run.diagnostics), mostLines) << run.diagnostics;
}

void archiveFile(Bytes bytes) {
    for (const auto layout : {ArchiveLayout::Script, ArchiveLayout::General}) {
        const std::uint64_t region = indexRegionSize(layout, bytes, bytes.size());
        ASSERT_LE(region, bytes.size());
        const Bytes head = bytes.first(static_cast<std::size_t>(region));
        const auto parsed = layout == ArchiveLayout::Script ? parseScriptIndex(head, bytes.size())
                                                            : parseGeneralIndex(head, bytes.size());
        for (std::size_t i = 0; i < parsed.index.count(); ++i)
            EXPECT_LE(std::uint64_t{parsed.index.offsets[i]} + parsed.index.sizes[i], bytes.size());
        for (const auto& problem : parsed.problems)
            EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
    }
    expectCleanRun({.main = "*gra A01 1\n*bg A01 1\n*exitgame\n", .graphicsArchive = text(bytes)}, 2);
}

void packedFile(Bytes bytes) {
    expectCleanPicture(DecodePackedPicture(bytes));
    expectCleanRun({.main = "*gra BAD 1\n*spr BAD\n*exitgame\n", .badPicture = text(bytes)}, 2);
}

// A saved game is refused whole, saying why in one line.
void slotFile(Bytes bytes) {
    const auto checked = checkSlotFile(bytes, [](std::string_view name) -> std::optional<std::size_t> {
        return name == "main" ? std::optional<std::size_t>(100) : std::nullopt;
    });
    ASSERT_FALSE(checked.has_value());
    EXPECT_FALSE(checked.error().empty());
    EXPECT_EQ(checked.error().find('\n'), std::string::npos) << checked.error();
}

// A sound entry: each of the engine's sound readers refuses it in one line or
// reads no more than it holds, and a tiny game plays it as an effect, a
// looping effect, a voice and music.
void soundFile(Bytes bytes) {
    const auto oneLine = [](const std::string& error) {
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    };
    // However much a header claims, what is read stays near what the entry can give.
    const std::size_t bound = 600 * bytes.size() + (2u << 20);
    if (const auto effect = decodeWadyOneShotEntry(bytes)) {
        EXPECT_LE(effect->pcm.size(), bound);
    } else {
        oneLine(effect.error());
    }
    if (const auto voice = decodeOggVoice(bytes)) {
        EXPECT_LE(voice->pcm.size(), bound);
    } else {
        oneLine(voice.error());
    }
    if (const auto wav = parseWav(bytes)) {
        EXPECT_LE(wav->pcm.size(), bytes.size());
    } else {
        oneLine(wav.error());
    }
    if (const auto stream = checkWadyStream(bytes, bytes.size()); !stream) oneLine(stream.error());
    expectCleanRun({.main = "*se BAD\n*seloop BAD\n*cv BAD\n*music 1\nplaying%20\n\\\n*exitgame\n",
                    .sound = text(bytes)},
                   3);
}

// The recollection menu opened over scenes SA and SB, clicked through: tabs,
// the selector, cells, a drag into the slot, the slot played and left.
test::HostileGame recollectionGame(std::string flashbak, std::string kaiso) {
    std::string input;
    int t = 200;
    for (const auto& [x, y] : {std::pair{30, 25},
                               {30, 55},
                               {30, 25},
                               {525, 410},
                               {525, 460},
                               {40, 160},
                               {40, 175},
                               {200, 175},
                               {370, 190}}) {
        const std::string at = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
        input += std::to_string(t) + " move" + at + std::to_string(t + 10) + " press left" + at +
                 std::to_string(t + 20) + " move 600 170\n" + std::to_string(t + 30) +
                 " release left 600 170\n" + std::to_string(t + 40) + " press right" + at +
                 std::to_string(t + 50) + " release right" + at;
        t += 400;
    }
    input += std::to_string(t) + " click left 740 550\n" + std::to_string(t + 3000) + " click left 750 10\n";
    return {.main = "*call sa\n*call sb\n*kaisou\n*exitgame\n",
            .flashbak = std::move(flashbak),
            .kaiso = std::move(kaiso),
            .input = std::move(input)};
}

// A record slot file is refused whole, saying why in one line, and the menu
// then starts with empty slots.
void kaisoFile(Bytes bytes) {
    RecollectionDefinition d;
    d.RecollectionTexts = {":A", "*H", "ONE", "TWO", ":END"};
    d.RecollectionScripts = {"", "", "SA", "SB", ""};
    const auto parsed = parseRecordSlotsFile(bytes, d);
    if (!parsed) {
        EXPECT_FALSE(parsed.error().empty());
        EXPECT_EQ(parsed.error().find('\n'), std::string::npos) << parsed.error();
    }
    const auto run = test::playHostile(recollectionGame(":SETTING\nA\n:A\n*H\nONE,SA\nTWO,SB\n:END\n",
                                                        bytes.empty() ? std::string("?") : text(bytes)),
                                       10'000);
    EXPECT_EQ(run.exitCode, kExitGameEnded);
    EXPECT_LE(lineCount(run.diagnostics), 2u) << run.diagnostics;
}

const struct Reader {
    const char* folder;
    std::function<void(Bytes)> read;
} kReaders[] = {
    {"archive_index", archiveFile},
    {"packed_picture", packedFile},
    {"jpeg", [](Bytes b) { expectCleanPicture(DecodeJpeg(b)); }},
    {"bmp", [](Bytes b) { expectCleanPicture(ReadBmp(b)); }},
    {"definition", [](Bytes b) { expectCleanRun({.main = "hello\n\\\n*exitgame\n", .config = text(b)}, 4); }},
    {"sprset", [](Bytes b) { expectCleanRun({.main = "*spr #C1\n*exitgame\n", .sprset = text(b)}, 2); }},
    {"script", [](Bytes b) { expectCleanRun({.main = text(b)}, 4); }},
    {"effect",
     [](Bytes b) { expectCleanRun({.main = "*effect X\n*effect Y\n*exitgame\n", .effect = text(b)}, 2); }},
    {"animation",
     [](Bytes b) {
         const auto entry = parseAnimationEntry(b, b.size());
         if (!entry) {
             EXPECT_EQ(entry.error().find('\n'), std::string::npos);
         }
         expectCleanRun({.main = "*anim BAD,0,0,1\n*animq BAD,0,0,1\n*exitgame\n", .animation = text(b)}, 2);
     }},
    {"slot", slotFile},
    // A movie the player cannot use is refused or cut short with one line,
    // and the script goes on after it.
    {"movie",
     [](Bytes b) {
         expectCleanRun({.main = "*movie movies\\m.avi\n*wait_v_end\n*exitgame\n", .movie = text(b)}, 1);
     }},
    {"mapctrl",
     [](Bytes b) {
         // The map stays up with every route travelled and every place reached, its
         // arrows running, until the time runs out; each bad line is said once.
         const std::string main = "!V900=1\n!F801=1\n!F802=1\n!F899=1\n!F900=1\n!F901=1\n!F929=1\n*map\n";
         expectCleanRun({.main = main, .mapctrl = text(b)}, 1 + lineCount(text(b)));
     }},
    // Every bit the trees name is set, so that every bar is shown.
    {"seltree",
     [](Bytes b) {
         expectCleanRun(
             {.main = "*calc T0000=1;T0001=1;T0002=1\n*seltree 0\n*exitgame\n", .seltree = text(b)}, 10);
     }},
    {"roll", [](Bytes b) { expectCleanRun({.main = "*roll R1\n*exitgame\n", .roll = text(b)}, 4); }},
    {"sroll", [](Bytes b) { expectCleanRun({.main = "*sroll\n*exitgame\n", .sroll = text(b)}, 2); }},
    // The credits are read when the roll starts; three seconds of it show the
    // drawing too. (A whole roll composes a frame every 25 ms, slower than real
    // time in a debug build under the sanitizers.) The time limit is looked at
    // between commands, so a roll once begun runs to its end: 1,000 credits at
    // a 1 ms pace are 16,000 frames, over ten seconds in that build on a busy
    // machine, hence the longer allowance.
    {"endroll",
     [](Bytes b) {
         expectCleanRun({.main = "*special 5\n*exitgame\n", .endroll = text(b)}, 2, 3'000, 20'000);
     }},
    {"flashbak", [](Bytes b) { expectCleanRun(recollectionGame(text(b), ""), 6); }},
    {"kaiso", kaisoFile},
    {"sound", soundFile},
    // The viewer opens on the first of the views that the definition has.
    {"view",
     [](Bytes b) {
         expectCleanRun({.main = "*bg A01\n*viewer VIEW_1\n*viewer VIEW_2\n*viewer VIEW_3\n*exitgame\n",
                         .view = text(b)},
                        12);
     }},
};

TEST(MalformedFiles, EveryFileEndsCleanly) {
    std::size_t files = 0;
    for (const auto& reader : kReaders) {
        const fs::path dir = kFolder / reader.folder;
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        for (const auto& entry : fs::directory_iterator(dir)) {
            SCOPED_TRACE(entry.path().string());
            const auto bytes = readWholeFile(entry.path(), 16ull << 20);
            ASSERT_TRUE(bytes.has_value());
            const auto start = std::chrono::steady_clock::now();
            reader.read(*bytes);
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
            ++files;
        }
    }
    EXPECT_GE(files, 100u);
}

TEST(MalformedFiles, EveryFolderHasAReader) {
    for (const auto& entry : fs::directory_iterator(kFolder)) {
        if (!entry.is_directory()) continue;
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(std::any_of(std::begin(kReaders), std::end(kReaders), [&](const Reader& r) {
            return name == r.folder;
        })) << name;
    }
}

} // namespace
} // namespace veskar
