// vsktool build: a game folder from a source tree.
//
// Source layout (SOURCE_DIR):
//
//   vk_data/     the scripts: every NAME.txt (UTF-8, LF or CRLF) becomes the
//                entry NAME of vk_data.vsk, encoded as the engine stores
//                scripts. _config.txt is the game definition; main.txt the
//                first script. Names hold at most 15 bytes in CP932.
//   vk_data2/    the same for vk_data2.vsk, whose scripts win over vk_data's.
//   vk_gra/ vk_gra2/ vk_gra3/
//                pictures: every .png or .bmp becomes a packed picture; other
//                files are stored as they are (packed pictures already).
//   vk_gjp/      JPEG pictures, stored as they are.
//   vk_wav1/ ... vk_wav5/ vk_se0/ vk_se1/ vk_se2/
//                sounds: every .wav is encoded as a one-shot WADY sound.
//   vk_bgm/      music: every .wav is encoded as a stream WADY sound that
//                loops from the start, or from the frame written in a file
//                NAME.loop beside it.
//   vk_ogg1/ vk_ogg2/ vk_ogg3/ vk_anim/ vk_anim2/
//                every file becomes the entry named after it (without its
//                extension) of the archive of the same name, bytes unchanged
//                (so voices go in as Ogg Vorbis files); in the sound folders
//                above, files that are not .wav are stored unchanged too.
//   All of these use the general layout with 32-byte name fields (names up
//   to 31 bytes).
//   anything else (panic.bmp, movies, folders of them) is copied unchanged.
//
// Archive folders are matched without regard to a-z case and hold files only;
// files are packed in the order of their names; names starting with '.' are
// skipped everywhere. Every archive is rebuilt on every run, and nothing in
// OUT_DIR is deleted.

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "anim_files.h"
#include "archive/archive_writer.h"
#include "archive/archives.h"
#include "archive/script_loader.h"
#include "archive/script_source.h"
#include "core/files.h"
#include "core/sjis.h"
#include "folder_check.h"
#include "game_check.h"
#include "graphics/packed_picture.h"
#include "picture_files.h"
#include "shell/game_definition.h"
#include "sound_files.h"
#include "tool_support.h"

namespace vsktool {

namespace fs = std::filesystem;
using veskar::ArchiveSet;

namespace {

constexpr std::string_view kBuildHelp =
    "Usage: vsktool build [--strict] SOURCE_DIR OUT_DIR\n"
    "\n"
    "Builds a game folder OUT_DIR (created when missing) from SOURCE_DIR:\n"
    "\n"
    "  vk_data/*.txt     scripts (UTF-8) -> vk_data.vsk, encoded; _config.txt is\n"
    "                    the game definition and is checked, main.txt starts the game\n"
    "  vk_data2/*.txt    -> vk_data2.vsk, scripts that win over vk_data's\n"
    "  vk_gra/, vk_gra2/, vk_gra3/\n"
    "                    pictures: *.png and *.bmp (24-bit) are encoded as packed\n"
    "                    pictures; other files are stored unchanged\n"
    "  vk_gjp/           JPEG pictures (*.jpg), stored unchanged\n"
    "  vk_se0/ ... vk_se2/, vk_wav1/ ... vk_wav5/\n"
    "                    sounds: *.wav (16-bit PCM) are encoded as one-shot WADY\n"
    "  vk_bgm/           music: *.wav are encoded as stream WADY looping from the\n"
    "                    start, or from the frame given in NAME.loop\n"
    "  vk_ogg1/ ... vk_ogg3/ (Ogg Vorbis voices), vk_anim/, vk_anim2/\n"
    "                    every file -> an entry of the archive of that name, bytes\n"
    "                    unchanged; in vk_anim*/ a folder of numbered PNG frames\n"
    "                    becomes an animation entry (see 'vsktool anim')\n"
    "  Entries are named after their files without extension.\n"
    "  anything else     copied unchanged (panic.bmp, movies ...)\n"
    "\n"
    "Before anything is written the game is checked: unknown commands and tags,\n"
    "labels and scripts that go, call, chain and if name but that do not exist,\n"
    "pictures and sounds no archive holds, expressions that do not parse, numbers\n"
    "out of range, unknown or malformed _config lines, a message window without its\n"
    "layout keys, a missing main script; blocks without their closing '}', select\n"
    "and clickmap without choices, *if without parentheses, arguments missing or\n"
    "left over (said with the command's form: *bg needs NAME [MODE]), scripts over\n"
    "the engine's 262,144-byte script buffer, *music numbers vk_bgm does not hold,\n"
    "files of the wrong format for their folder, vk_ folders the engine never\n"
    "reads, backgrounds smaller than 800 x 600, choice bars the game lacks; close\n"
    "misspellings get a 'did you mean'. Each problem is reported as\n"
    "FILE:LINE:COLUMN: error: ... (or warning: ...), all of them, then counted\n"
    "('2 errors, 1 warning'). Errors stop the build (exit 1, nothing written);\n"
    "warnings (a label never used, a picture never shown) do not.\n"
    "\n"
    "  --strict          warnings count as errors\n"
    "\n"
    "Every archive is rebuilt on every run; nothing in OUT_DIR is deleted. Progress\n"
    "goes to stderr.\n";

struct ArchiveFolder {
    ArchiveSet set;
    std::string fileName; // vk_gra2.vsk
};

// Folder name (upper-cased) to the archive it builds.
std::map<std::string, ArchiveFolder> archiveFolders() {
    std::map<std::string, ArchiveFolder> folders;
    for (int s = 0; s < veskar::kArchiveSetCount; ++s) {
        const auto set = static_cast<ArchiveSet>(s);
        for (int slot : veskar::Archives::slotsOf(set)) {
            const std::string file = veskar::Archives::slotFileName(set, slot);
            folders.emplace(veskar::upperAscii(fs::path(file).stem().string()), ArchiveFolder{set, file});
        }
    }
    return folders;
}

// fail() for functions that answer whether they succeeded.
bool failed(std::string_view message) {
    fail(message);
    return false;
}

bool isHidden(const fs::path& path) { return path.filename().string().starts_with("."); }

std::vector<fs::path> sortedChildren(const fs::path& dir, std::error_code& ec) {
    std::vector<fs::path> children;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (!isHidden(it->path())) children.push_back(it->path());
    std::sort(children.begin(), children.end());
    return children;
}

std::string_view textOf(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A problem of one source file; the file's name is taken off the front of
// messages that begin with it.
Finding fileProblem(const fs::path& file, std::string message) {
    const std::string prefix = file.string() + ": ";
    if (message.starts_with(prefix)) message.erase(0, prefix.size());
    return {file, 0, 0, true, std::move(message)};
}

struct PreparedArchive {
    fs::path folder;
    const ArchiveFolder* target = nullptr;
    std::vector<veskar::ArchiveEntry> entries;
};

// Notes what the checks need to know about an archive's entries.
void recordEntries(const ArchiveFolder& target, const fs::path& folder,
                   const std::vector<std::pair<fs::path, std::string>>& named,
                   const std::vector<std::string>& scriptTexts, GameSources& sources) {
    for (std::size_t i = 0; i < named.size(); ++i) {
        const std::string key = veskar::upperAscii(named[i].second);
        switch (target.set) {
        case ArchiveSet::Scripts:
        case ArchiveSet::ScriptOverrides:
            if (target.set == ArchiveSet::Scripts) sources.dataFolder = folder;
            sources.scripts.push_back({named[i].first, key, scriptTexts[i]});
            break;
        case ArchiveSet::Pictures:
        case ArchiveSet::JpegPictures:
            sources.pictures.insert(key);
            sources.pictureFiles[key] = named[i].first;
            break;
        case ArchiveSet::Animations:
        case ArchiveSet::Animations2:
            sources.animations.insert(key);
            break;
        case ArchiveSet::Music:
            sources.music.insert(key);
            sources.sounds.insert(key);
            break;
        default:
            sources.sounds.insert(key);
            break;
        }
    }
}

// One archive's entries from one source folder; false after reporting a
// failure that stops the build at once. Problems of the sources that the
// author fixes go to `findings`, every one of them.
bool prepareArchive(const fs::path& folder, const ArchiveFolder& target, PreparedArchive& prepared,
                    GameSources& sources, std::vector<Finding>& findings) {
    const bool scripts = target.set == ArchiveSet::Scripts || target.set == ArchiveSet::ScriptOverrides;
    const auto layout = scripts ? veskar::ArchiveLayout::Script : veskar::ArchiveLayout::General;
    std::error_code ec;
    const auto files = sortedChildren(folder, ec);
    if (ec) return failed("cannot read " + folder.string() + ": " + ec.message());

    // Names first, so that a clash is reported before any file is converted.
    std::vector<std::pair<fs::path, std::string>> named;
    std::map<std::string, fs::path> taken; // upper-cased name -> the file that has it
    const bool sounds = target.set == ArchiveSet::SoundEffects || target.set == ArchiveSet::WaveSounds ||
                        target.set == ArchiveSet::Music;
    const bool music = target.set == ArchiveSet::Music;
    // Animation folders may hold folders of frames, each built into an entry.
    const bool animations = target.set == ArchiveSet::Animations || target.set == ArchiveSet::Animations2;
    for (const fs::path& file : files) {
        // A music piece's loop frame, read with the piece.
        if (music && veskar::upperAscii(file.extension().string()) == ".LOOP") continue;
        if (!fs::is_regular_file(file, ec) && !(animations && fs::is_directory(file, ec)))
            return failed(file.string() + ": archive folders hold files only");
        if (scripts && veskar::upperAscii(file.extension().string()) != ".TXT") {
            findings.push_back({file, 0, 0, true, "script folders hold .txt files only"});
            continue;
        }
        auto name = entryNameForFile(file);
        if (!name) return failed(name.error());
        if (auto problem = veskar::checkEntryName(*name, layout); !problem.empty())
            return failed(file.string() + ": " + problem);
        const auto [other, fresh] = taken.emplace(veskar::upperAscii(*name), file);
        if (!fresh)
            return failed(file.string() + " and " + other->second.string() + " give the same entry name '" +
                          shown(*name) + "'");
        named.emplace_back(file, std::move(*name));
    }
    for (auto& finding : checkFolderFiles(target.set, files))
        findings.push_back(std::move(finding));

    std::vector<veskar::ArchiveEntry> entries;
    std::vector<std::string> scriptTexts;
    for (auto& [file, name] : named) {
        if (animations && fs::is_directory(file, ec)) {
            auto built = buildAnimation(file, std::nullopt, std::nullopt);
            if (!built) {
                findings.push_back(fileProblem(file, built.error()));
                continue;
            }
            note("building " + file.string() + ": " + built->description);
            entries.push_back({name, std::move(built->bytes)});
            continue;
        }
        auto bytes = veskar::readWholeFile(file, kMaxEntryFile);
        if (!bytes) return failed(bytes.error());
        if (scripts) {
            scriptTexts.emplace_back(textOf(*bytes));
            auto encoded = veskar::encodeScriptChecked(textOf(*bytes));
            for (auto& problem : encoded.problems)
                findings.push_back({file, problem.line, problem.column, true, std::move(problem.message)});
            bytes->assign(encoded.lines.begin(), encoded.lines.end());
            veskar::negateBytes(*bytes);
        } else if (target.set == ArchiveSet::Pictures && isSourcePicture(file)) {
            std::string converted;
            auto picture = readSourcePicture(file, true, &converted);
            if (!picture) {
                findings.push_back(fileProblem(file, picture.error()));
                continue;
            }
            if (!converted.empty()) note(file.string() + ": " + converted);
            sources.pictureSizes[veskar::upperAscii(name)] = {picture->width(), picture->height()};
            auto packed = veskar::EncodePackedPicture(*picture);
            if (!packed) {
                findings.push_back(fileProblem(file, packed.error()));
                continue;
            }
            bytes = std::move(*packed);
        } else if (sounds && veskar::upperAscii(file.extension().string()) == ".WAV") {
            std::uint32_t loop = 0;
            fs::path loopFile = file;
            loopFile.replace_extension(".loop");
            if (music && fs::exists(loopFile, ec)) {
                auto text = veskar::readWholeFile(loopFile, kMaxNumberFile);
                if (!text) return failed(text.error());
                std::string number(textOf(*text));
                while (!number.empty() &&
                       (number.back() == '\n' || number.back() == '\r' || number.back() == ' '))
                    number.pop_back();
                auto n = parseCount(number);
                if (!n) {
                    findings.push_back({loopFile, 0, 0, true, "not a frame number"});
                    continue;
                }
                loop = *n;
            }
            auto encoded = encodeWavFile(file, music, loop);
            if (!encoded) {
                findings.push_back(fileProblem(file, encoded.error()));
                continue;
            }
            note("encoding " + file.string() + ": " + encoded->description);
            bytes = std::move(encoded->bytes);
        }
        entries.push_back({name, std::move(*bytes)});
    }
    recordEntries(target, folder, named, scriptTexts, sources);
    prepared = {folder, &target, std::move(entries)};
    return true;
}

bool writePrepared(const PreparedArchive& prepared, const fs::path& outDir) {
    const ArchiveSet set = prepared.target->set;
    const bool scripts = set == ArchiveSet::Scripts || set == ArchiveSet::ScriptOverrides;
    const auto layout = scripts ? veskar::ArchiveLayout::Script : veskar::ArchiveLayout::General;
    const fs::path out = outDir / prepared.target->fileName;
    note("writing " + out.string() + " (" + std::to_string(prepared.entries.size()) + " entries from " +
         prepared.folder.string() + ")");
    if (auto written = veskar::writeArchive(out, layout, prepared.entries); !written)
        return failed(out.string() + ": " + written.error());
    return true;
}

} // namespace

int runBuild(Args args) {
    if (wantsHelp(args)) return printHelp(kBuildHelp);
    bool strict = false;
    std::vector<std::string> paths;
    for (const auto& arg : args) {
        if (arg == "--strict")
            strict = true;
        else if (arg.starts_with("-") && arg.size() > 1)
            return usageError("build", "unknown option '" + arg + "'");
        else
            paths.push_back(arg);
    }
    if (paths.size() != 2) return usageError("build", "give SOURCE_DIR and OUT_DIR");
    const fs::path source = paths[0];
    const fs::path outDir = paths[1];

    std::error_code ec;
    if (!fs::is_directory(source, ec)) return fail(source.string() + " is not a folder");
    fs::create_directories(outDir, ec);
    if (ec) return fail("cannot create " + outDir.string() + ": " + ec.message());

    const auto folders = archiveFolders();
    const auto children = sortedChildren(source, ec);
    if (ec) return fail("cannot read " + source.string() + ": " + ec.message());

    // Everything is read and converted first, then checked; only a game
    // without errors is written.
    std::vector<std::string> folderNames;
    for (const auto& folder : folders)
        folderNames.push_back(fs::path(folder.second.fileName).stem().string());
    std::vector<Finding> findings;
    GameSources sources;
    sources.dataFolder = source / "vk_data";
    std::vector<PreparedArchive> prepared;
    std::vector<fs::path> copies;
    for (const fs::path& child : children) {
        const std::string name = child.filename().string();
        const auto archive =
            fs::is_directory(child, ec) ? folders.find(veskar::upperAscii(name)) : folders.end();
        if (archive != folders.end()) {
            if (fs::exists(source / archive->second.fileName, ec))
                return fail("both " + child.string() + " and " +
                            (source / archive->second.fileName).string() + " would make " +
                            archive->second.fileName);
            if (!prepareArchive(child, archive->second, prepared.emplace_back(), sources, findings))
                return kFailure;
            continue;
        }
        if (fs::is_directory(child, ec))
            if (auto unknown = checkUnknownFolder(child, folderNames)) {
                findings.push_back(std::move(*unknown));
                continue;
            }
        copies.push_back(child);
    }

    for (auto& finding : checkGame(sources))
        findings.push_back(std::move(finding));
    // File by file, line by line, as an editor walks them.
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        return std::tie(a.file, a.line) < std::tie(b.file, b.line);
    });
    std::size_t errors = 0, warnings = 0;
    for (const auto& finding : findings) {
        std::cerr << formatFinding(finding) << '\n';
        (finding.error ? errors : warnings) += 1;
    }
    if (!findings.empty()) std::cerr << findingSummary(findings) << '\n';
    if (errors > 0 || (strict && warnings > 0))
        return fail(std::string(strict && errors == 0 ? "--strict: warnings count as errors; " : "") +
                    "nothing written");

    for (const auto& archive : prepared)
        if (!writePrepared(archive, outDir)) return kFailure;
    for (const fs::path& child : copies) {
        const std::string name = child.filename().string();
        note("copying " + child.string());
        fs::copy(child, outDir / name, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
                 ec);
        if (ec) return fail("cannot copy " + child.string() + ": " + ec.message());
    }

    // A game folder the engine would refuse is worth a word, not a failure:
    // pictures may come from a disc folder, and a tree may be built in parts.
    if (!fs::exists(outDir / "vk_data.vsk", ec))
        note("warning: " + outDir.string() + " has no vk_data.vsk: the engine will not start this game");
    else if (!fs::exists(outDir / "vk_gra.vsk", ec))
        note("warning: " + outDir.string() +
             " has no vk_gra.vsk: the engine starts this game only when its disc folder holds one");
    return kOk;
}

} // namespace vsktool
