// vsktool web: a game folder made ready to be published on a web site, for
// the browser page to play.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/files.h"
#include "tool_support.h"

namespace vsktool {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kWebHelp =
    "Usage: vsktool web GAME_DIR OUT_DIR\n"
    "\n"
    "Writes the game in GAME_DIR (a folder vsktool build wrote, or a game's\n"
    "installed folder) into OUT_DIR for the browser page to play: every file\n"
    "of the game, without what playing left beside it (the save folder,\n"
    "save0.dat, kaiso.dat, temporary and hidden files), and manifest.json,\n"
    "the list of those files the page loads.\n"
    "\n"
    "OUT_DIR must be new, empty, or a folder vsktool web wrote before, which\n"
    "is then replaced whole. Publish OUT_DIR on the same site as the page,\n"
    "beside its index.html, and open\n"
    "\n"
    "  index.html?game=NAME\n"
    "\n"
    "where NAME is OUT_DIR's address relative to index.html. Each game's\n"
    "saves are kept apart in the player's browser.\n";

// The first line of every manifest this command writes: a folder that has
// one may be replaced by the next run.
constexpr std::string_view kManifestMark = "{\"writer\": \"vsktool web\",";
constexpr std::uint64_t kMaxManifestRead = 64 * 1024;

// Files a game folder holds once it has been played, which a published game
// must not carry: the player's saves, global data and what their writes
// leave behind ("save0.dat.tmp123", "kaiso.dat.damaged.2").
bool leftByPlaying(const fs::path& relative) {
    const std::string first = relative.begin()->string();
    if (first == "save") return true;
    if (relative.has_parent_path()) return false;
    const std::string name = relative.filename().string();
    for (const std::string_view data : {"save0.dat", "kaiso.dat"}) {
        if (name == data) return true;
        if (name.starts_with(std::string(data) + ".tmp") || name.starts_with(std::string(data) + ".damaged"))
            return true;
    }
    return name == "manifest.json";
}

bool validUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80         ? 1
                                   : (c >> 5) == 6  ? 2
                                   : (c >> 4) == 14 ? 3
                                   : (c >> 3) == 30 ? 4
                                                    : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
        i += length;
    }
    return true;
}

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

struct GameFile {
    fs::path relative;
    std::string name; // with '/' between folders, UTF-8
    std::uint64_t size = 0;
};

// The files to publish, in name order; an error names the first file that
// cannot be.
std::expected<std::vector<GameFile>, std::string> gameFiles(const fs::path& gameDir) {
    std::vector<GameFile> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(gameDir, ec);
    if (ec) return std::unexpected("cannot read " + gameDir.string() + ": " + ec.message());
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) return std::unexpected("cannot read " + gameDir.string() + ": " + ec.message());
        const fs::path relative = it->path().lexically_relative(gameDir);
        const std::string leaf = relative.filename().string();
        if (leaf.starts_with(".") || leftByPlaying(relative)) {
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (it->is_directory(ec)) continue;
        const veskar::FileStatus status = veskar::fileStatus(it->path());
        if (status.kind != veskar::FileKind::Regular) {
            note("left out " + it->path().string() + ": " +
                 veskar::describeNonRegular(it->path(), status.kind));
            continue;
        }
        const std::string name = relative.generic_string();
        if (!validUtf8(name))
            return std::unexpected(it->path().string() +
                                   ": the name is not UTF-8, which a web address needs; "
                                   "rename the file");
        files.push_back({relative, name, status.size});
    }
    std::sort(files.begin(), files.end(),
              [](const GameFile& a, const GameFile& b) { return a.name < b.name; });
    return files;
}

bool writtenByUs(const fs::path& dir) {
    const auto manifest = veskar::readWholeFile(dir / "manifest.json", kMaxManifestRead);
    return manifest && std::string_view(reinterpret_cast<const char*>(manifest->data()), manifest->size())
                           .starts_with(kManifestMark);
}

std::string manifestText(const std::vector<GameFile>& files) {
    std::uint64_t total = 0;
    for (const auto& file : files)
        total += file.size;
    std::string text =
        std::string(kManifestMark) + "\n \"bytes\": " + std::to_string(total) + ",\n \"files\": [\n";
    for (std::size_t i = 0; i < files.size(); ++i)
        text += "  " + jsonString(files[i].name) + (i + 1 < files.size() ? ",\n" : "\n");
    return text + " ]\n}\n";
}

std::string megabytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    return text;
}

} // namespace

int runWeb(Args args) {
    if (wantsHelp(args)) return printHelp(kWebHelp);
    for (const auto& arg : args)
        if (arg.starts_with("-")) return usageError("web", "unknown option '" + arg + "'");
    if (args.size() != 2) return usageError("web", "give the game folder and the folder to write");
    const fs::path gameDir = args[0];
    const fs::path outDir = args[1];
    std::error_code ec;

    if (!fs::is_directory(gameDir, ec)) return fail(gameDir.string() + " is not a folder");
    if (veskar::fileStatus(gameDir / "vk_data.vsk").kind != veskar::FileKind::Regular)
        return fail(gameDir.string() +
                    " is not a game folder: it has no vk_data.vsk (vsktool build writes one)");
    // Both as absolute paths without "." or "..", and without a final '/'.
    auto resolved = [&ec](const fs::path& path) {
        fs::path full = fs::weakly_canonical(fs::absolute(path, ec), ec).lexically_normal();
        return full.has_filename() ? full : full.parent_path();
    };
    const fs::path game = resolved(gameDir);
    const fs::path out = resolved(outDir);
    if (ec) return fail("cannot resolve " + outDir.string() + ": " + ec.message());
    const auto [outEnd, gameEnd] = std::mismatch(out.begin(), out.end(), game.begin(), game.end());
    if (gameEnd == game.end())
        return fail(outDir.string() + " is inside the game folder; give a folder outside it");
    if (outEnd == out.end())
        return fail("the game folder is inside " + outDir.string() + "; give another folder");
    const bool replacing =
        fs::exists(outDir, ec) && !(fs::is_directory(outDir, ec) && fs::is_empty(outDir, ec));
    if (replacing && !(fs::is_directory(outDir, ec) && writtenByUs(outDir)))
        return fail(outDir.string() +
                    " exists and is not empty, nor a folder vsktool web wrote; give a new or empty "
                    "folder");

    auto files = gameFiles(gameDir);
    if (!files) return fail(files.error());

    // Everything goes into a folder beside OUT_DIR first, which then takes
    // its place: a site being served never shows half a game.
    const fs::path staging =
        out.parent_path() / (out.filename().string() + ".tmp" + std::to_string(::getpid()));
    fs::remove_all(staging, ec);
    fs::create_directories(staging, ec);
    if (ec) return fail("cannot create " + staging.string() + ": " + ec.message());
    auto abandon = [&](const std::string& message) {
        fs::remove_all(staging, ec);
        return fail(message);
    };
    std::uint64_t total = 0;
    for (const auto& file : *files) {
        const fs::path to = staging / file.relative;
        fs::create_directories(to.parent_path(), ec);
        if (ec || !fs::copy_file(gameDir / file.relative, to, ec) || ec)
            return abandon("cannot copy " + (gameDir / file.relative).string() + " into " + outDir.string() +
                           ": " + ec.message());
        total += file.size;
    }
    const std::string manifest = manifestText(*files);
    if (auto written = veskar::writeFileAtomically(
            staging / "manifest.json",
            {reinterpret_cast<const std::uint8_t*>(manifest.data()), manifest.size()});
        !written)
        return abandon(written.error());

    const fs::path old = out.parent_path() / (out.filename().string() + ".old" + std::to_string(::getpid()));
    if (fs::exists(out, ec)) {
        fs::rename(out, old, ec);
        if (ec) return abandon("cannot replace " + outDir.string() + ": " + ec.message());
    }
    fs::rename(staging, out, ec);
    if (ec) {
        std::error_code back;
        if (fs::exists(old, back)) fs::rename(old, out, back);
        return abandon("cannot write " + outDir.string() + ": " + ec.message());
    }
    fs::remove_all(old, ec);
    note("wrote " + std::to_string(files->size()) + " files (" + megabytes(total) +
         ") and manifest.json to " + outDir.string() +
         "; publish it beside the site's index.html and open index.html?game=" + out.filename().string());
    return kOk;
}

} // namespace vsktool
