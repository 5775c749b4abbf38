// A FIFO, a folder, a 2 GB sparse file and a file cut short in place of each
// file veskar or vsktool reads. Each run must end by itself (a FIFO must
// never block), quickly and within a memory bound, say what was wrong in at
// most one line, end with the exit code the program documents, and leave
// what stood there as it was (a damaged global data or record slot file is
// kept aside instead).

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>

#include "core/files.h"
#include "graphics/packed_picture.h"
#include "shell/exit_codes.h"
#include "support/test_support.h"

namespace veskar {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

enum class Kind { Fifo, Folder, Sparse, Truncated };
constexpr Kind kKinds[] = {Kind::Fifo, Kind::Folder, Kind::Sparse, Kind::Truncated};

const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Fifo:
        return "FIFO";
    case Kind::Folder:
        return "folder";
    case Kind::Sparse:
        return "2 GB sparse file";
    case Kind::Truncated:
        return "truncated file";
    }
    return "";
}

constexpr std::uint64_t kSparseSize = 2ull << 30;

// The thing put in place. A sparse file begins with `head` (an archive's
// index claiming an entry that fills it, say) and holds only zeros after.
void putInPlace(const fs::path& path, Kind kind, std::string_view good, std::string_view head) {
    fs::create_directories(path.parent_path());
    fs::remove_all(path);
    switch (kind) {
    case Kind::Fifo:
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
        break;
    case Kind::Folder:
        fs::create_directory(path);
        std::ofstream(path / "inside") << "a file inside";
        break;
    case Kind::Sparse:
        std::ofstream(path, std::ios::binary) << head;
        fs::resize_file(path, kSparseSize);
        break;
    case Kind::Truncated:
        std::ofstream(path, std::ios::binary) << good.substr(0, good.size() / 2);
        break;
    }
}

std::string bytesText(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

void put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(value >> (8 * i));
}

// A 2 x 2 24-bit bitmap.
std::string smallBmp() {
    std::string bmp = "BM";
    put(bmp, 54 + 16, 4);
    put(bmp, 0, 4);
    put(bmp, 54, 4);
    put(bmp, 40, 4);
    put(bmp, 2, 4);
    put(bmp, 2, 4);
    put(bmp, 1, 2);
    put(bmp, 24, 2);
    for (int i = 0; i < 6; ++i)
        put(bmp, 0, 4);
    for (int row = 0; row < 2; ++row)
        bmp += std::string("\x10\x20\x30\x40\x50\x60\0\0", 8);
    return bmp;
}

// A mono 16-bit WAV of 100 samples.
std::string smallWav() {
    std::string wav = "RIFF";
    put(wav, 36 + 200, 4);
    wav += "WAVEfmt ";
    put(wav, 16, 4);
    put(wav, 1, 2);
    put(wav, 1, 2);
    put(wav, 22050, 4);
    put(wav, 44100, 4);
    put(wav, 2, 2);
    put(wav, 16, 2);
    wav += "data";
    put(wav, 200, 4);
    for (int i = 0; i < 100; ++i)
        put(wav, static_cast<std::uint32_t>(i * 300), 2);
    return wav;
}

std::string packedPicture() {
    Picture picture(8, 8);
    picture.fill(makeColour(10, 200, 30));
    return bytesText(*EncodePackedPicture(picture));
}

// The index of a general-layout archive whose one entry, A01, runs from just
// after the index to the end of a 2 GB file.
std::string hugeEntryIndex() {
    std::string index;
    put(index, 1, 4);
    put(index, 32, 4);
    index += std::string("A01") + std::string(29, '\0');
    put(index, 48, 4);
    put(index, static_cast<std::uint32_t>(kSparseSize - 48), 4);
    return index;
}

std::size_t linesNaming(const std::string& text, const std::string& name) {
    std::size_t lines = 0, at = 0;
    while (at < text.size()) {
        const auto end = std::min(text.find('\n', at), text.size());
        if (text.substr(at, end - at).find(name) != std::string::npos) ++lines;
        at = end + 1;
    }
    return lines;
}

std::size_t lineCount(const std::string& s) { return static_cast<std::size_t>(std::ranges::count(s, '\n')); }

// The worst run of each kind, for the figures printed at the end.
struct Worst {
    int files = 0;
    milliseconds wall{0};
    long rssKb = 0;
};

void printFigures(const char* program, const std::map<Kind, Worst>& worst) {
    std::cout << program << ": kind | files | worst wall time | worst peak memory\n";
    for (const auto& [kind, w] : worst)
        std::cout << "  " << kindName(kind) << " | " << w.files << " | " << w.wall.count() << " ms | "
                  << w.rssKb / 1024 << " MB\n";
}

// One file a program reads: where it is put (relative to the run's folder),
// its good bytes (cut in half for the truncated kind), how the program is
// run on it and how that run ends.
struct Place {
    const char* what;
    std::string file;
    std::string good;
    std::vector<std::string> args; // "{}" stands for the run's folder
    int refusedExit;               // for a FIFO or a folder
    int sparseExit;
    std::vector<int> truncatedExits;
    std::string sparseHead = "";
    // A refused file is named in a line (a save slot that cannot be read is
    // listed as empty instead).
    bool named = true;
    // A damaged file of this kind is moved to NAME.damaged rather than left.
    bool keptAside = false;
    // Lines that may name the file: one, or two where a second says what the
    // damage stops (a game that cannot start without the archive).
    std::size_t mostNaming = 1;
};

// What the headless host narrates (dialogs, menus, message boxes and the
// rows of the save list) is not what the engine says about the file.
std::string withoutNarration(const std::string& err) {
    std::string kept;
    std::size_t at = 0;
    while (at < err.size()) {
        const auto end = std::min(err.find('\n', at), err.size());
        const std::string line = err.substr(at, end - at);
        at = end + 1;
        if (line.starts_with("veskar: dialog ") || line.starts_with("veskar: menu ") ||
            line.starts_with("veskar: message box ") || line.starts_with(" "))
            continue;
        kept += line + "\n";
    }
    return kept;
}

std::vector<std::string> withFolder(const std::vector<std::string>& args, const fs::path& dir) {
    std::vector<std::string> out;
    for (std::string arg : args) {
        if (const auto at = arg.find("{}"); at != std::string::npos) arg.replace(at, 2, dir.string());
        out.push_back(arg);
    }
    return out;
}

// What stood at `path` before the run, to see that the run left it.
struct Standing {
    FileKind kind;
    std::uint64_t size;
    bool operator==(const Standing&) const = default;
};

Standing standing(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {FileKind::Missing, 0};
    if (S_ISREG(st.st_mode)) return {FileKind::Regular, static_cast<std::uint64_t>(st.st_size)};
    return {S_ISDIR(st.st_mode) ? FileKind::Folder : FileKind::Other, 0};
}

void runPlaces(const char* program, const std::vector<Place>& places,
               const std::function<void(const fs::path&)>& prepare, milliseconds wallLimit, long rssLimitKb) {
    std::map<Kind, Worst> worst;
    for (const Place& place : places) {
        for (const Kind kind : kKinds) {
            SCOPED_TRACE(std::string(place.what) + ", " + kindName(kind));
            test::TempDir dir;
            prepare(dir.path());
            const fs::path path = dir.path() / place.file;
            putInPlace(path, kind, place.good, place.sparseHead);
            const Standing before = standing(path);

            const auto run =
                test::runBounded(program, withFolder(place.args, dir.path()), milliseconds(30'000));
            ASSERT_FALSE(run.killed) << "still running after 30 s";
            EXPECT_LT(run.wall, wallLimit);
            EXPECT_LT(run.maxRssKb, rssLimitKb);
            const std::string said = withoutNarration(run.err);
            const std::string name = fs::path(place.file).filename().string();
            if (kind == Kind::Truncated) {
                EXPECT_TRUE(std::ranges::find(place.truncatedExits, run.exitCode) !=
                            place.truncatedExits.end())
                    << run.exitCode << "\n"
                    << run.err;
            } else {
                EXPECT_EQ(run.exitCode, kind == Kind::Sparse ? place.sparseExit : place.refusedExit)
                    << run.err;
                if (kind != Kind::Sparse || place.sparseHead.empty()) {
                    if (place.named) {
                        EXPECT_GE(linesNaming(said, name), 1u) << "the file is named\n" << run.err;
                    }
                    // Whatever stood there is left (or kept aside) as it was.
                    fs::path kept = path;
                    kept += ".damaged";
                    EXPECT_EQ(standing(place.keptAside ? kept : path), before) << run.err;
                }
            }
            EXPECT_LE(linesNaming(said, name), place.mostNaming) << run.err;
            EXPECT_LE(lineCount(said), place.mostNaming + 1) << run.err;

            auto& w = worst[kind];
            ++w.files;
            w.wall = std::max(w.wall, run.wall);
            w.rssKb = std::max(w.rssKb, run.maxRssKb);
        }
    }
    printFigures(program, worst);
}

// The game opens the load list (the input loads slot 1), shows a page, and
// ends; a right click shows the panic picture (RC_MODE 4).
constexpr std::string_view kMain = "*load\n*bg A01\nhello\n\\\n*exitgame\n";
constexpr std::string_view kInput = "dialog load 1\ndialog cancel\n"
                                    "500 click right 400 300\n1000 click right 400 300\n"
                                    "1500 click left 400 300\n2000 click left 400 300\n"
                                    "2500 click left 400 300\n3000 click left 400 300\n";

const std::string kSettings = "[Software\\Hostile\\files]\nRC_MODE=4\n";

void prepareGame(const fs::path& dir) {
    test::FixtureGame game(dir / "game");
    game.addScript("main", std::string(kMain));
    game.addScript("_config", "MAKER_REG:Software\\Hostile\nGAME_ID:files\nEND\n");
    game.addEntry("vk_gra.vsk", "A01", packedPicture());
    game.addFile("panic.bmp", smallBmp());
    game.write();
    std::ofstream(dir / "input.txt") << kInput;
    std::ofstream(dir / "settings.ini") << kSettings;
}

TEST(HostileFileKinds, VeskarEndsCleanlyWhateverStandsInPlaceOfAFileItReads) {
    const std::vector<std::string> play = {"--headless", "{}/game",        "--seed",  "0",
                                           "--until",    "4000",           "--input", "{}/input.txt",
                                           "--settings", "{}/settings.ini"};
    const std::vector<Place> places = {
        {"a save slot", "game/save/save01.dat", std::string(220'738, '\1'), play, 0, 0, {0}, "", false},
        {"the global data", "game/save0.dat", std::string(10'884, '\0'), play, 0, 0, {0}, "", true, true},
        {"the record slots", "game/kaiso.dat", std::string(2'640, '\0'), play, 0, 0, {0}, "", true, true},
        {"the settings", "settings.ini", kSettings, play, 0, 0, {0}},
        {"the input file",
         "input.txt",
         std::string(kInput),
         play,
         kExitBadArguments,
         kExitBadArguments,
         {kExitBadArguments}},
        {"the panic picture", "game/panic.bmp", smallBmp(), play, 0, 0, {0}},
        // An archive of zeros is an empty one; the sparse archive claims one
        // 2 GB entry instead.
        {"the picture archive",
         "game/vk_gra.vsk",
         "",
         play,
         kExitGameDataMissing,
         0,
         {0},
         hugeEntryIndex(),
         true,
         false,
         2},
        {"the script archive",
         "game/vk_data.vsk",
         "",
         play,
         kExitGameDataMissing,
         0,
         {0},
         "",
         true,
         false,
         2},
    };
    runPlaces(VESKAR_EXE, places, prepareGame, milliseconds(5'000), 200 * 1024);
}

void prepareSources(const fs::path& dir) {
    std::ofstream(dir / "in.bmp", std::ios::binary) << smallBmp();
    std::ofstream(dir / "in.wav", std::ios::binary) << smallWav();
    std::ofstream(dir / "in.txt") << "hello\n";
    fs::create_directories(dir / "frames");
    std::ofstream(dir / "frames" / "f1.bmp", std::ios::binary) << smallBmp();
    std::ofstream(dir / "frames" / "f2.bmp", std::ios::binary) << smallBmp();
}

TEST(HostileFileKinds, VsktoolEndsCleanlyWhateverStandsInPlaceOfAFileItReads) {
    const std::string wady = "WADY" + std::string(60, '\1');
    const std::string archive = [] {
        std::string index;
        put(index, 1, 4);
        put(index, 32, 4);
        index += std::string("A01") + std::string(29, '\0');
        put(index, 48, 4);
        put(index, 4, 4);
        return index + "data";
    }();
    const std::vector<Place> places = {
        {"pic encode", "in.bmp", smallBmp(), {"pic", "encode", "{}/in.bmp", "{}/out"}, 1, 1, {1}},
        {"pic jpeg", "in.bmp", smallBmp(), {"pic", "jpeg", "{}/in.bmp", "{}/out.jpg"}, 1, 1, {1}},
        {"pic decode", "in", packedPicture(), {"pic", "decode", "{}/in", "{}/out.png"}, 1, 1, {1}},
        {"sound encode", "in.wav", smallWav(), {"sound", "encode", "{}/in.wav", "{}/out"}, 1, 1, {0, 1}},
        {"sound decode", "in", wady, {"sound", "decode", "{}/in", "{}/out.wav"}, 1, 1, {1}},
        {"script encode", "in.txt", "hello\nworld\n", {"script", "encode", "{}/in.txt", "{}/out"}, 1, 1, {0}},
        {"script decode",
         "in",
         "\x98\x9b\x94\x94\x91",
         {"script", "decode", "{}/in", "{}/out.txt"},
         1,
         1,
         {0}},
        {"anim build's period",
         "frames/period.txt",
         "100\n",
         {"anim", "build", "{}/frames", "{}/out"},
         1,
         1,
         {0, 1}},
        {"anim build's sound",
         "frames/sound.wav",
         smallWav(),
         {"anim", "build", "{}/frames", "{}/out"},
         1,
         1,
         {0, 1}},
        {"anim info", "in", std::string(64, '\0'), {"anim", "info", "{}/in"}, 1, 1, {1}},
        {"pack", "in.txt", "hello\n", {"pack", "--layout", "general", "{}/out.vsk", "{}/in.txt"}, 1, 1, {0}},
        {"list", "a.vsk", archive, {"list", "{}/a.vsk"}, 1, 0, {0, 1}, hugeEntryIndex()},
        {"extract",
         "a.vsk",
         archive,
         {"extract", "{}/a.vsk", "-o", "{}/out"},
         1,
         1,
         {0, 1},
         hugeEntryIndex()},
    };
    runPlaces(VESKAR_VSKTOOL, places, prepareSources, milliseconds(5'000), 300 * 1024);
}

} // namespace
} // namespace veskar
