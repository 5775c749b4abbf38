/*
 * Checks a source tree by its folder and file names alone and reports each problem as a Finding
 * about a whole folder or file, with line and column 0. checkUnknownFolder takes one folder whose
 * name starts with "vk_" in any case and compares it, case-insensitively, with the known archive
 * folder names. For an unknown one it suggests a near name from closestName or, failing that, a
 * folder from the kMeanings word table. checkFolderFiles walks the files of one archive folder and
 * flags, by ArchiveSet, extensions that belong to another format; music files are also checked for
 * names the engine plays.
 */
#include "folder_check.h"

#include <algorithm>
#include <array>

#include "core/sjis.h"
#include "did_you_mean.h"

namespace vsktool {

namespace fs = std::filesystem;
using veskar::ArchiveSet;

namespace {

// Words authors give folders for what an archive folder holds.
struct Meaning {
    std::string_view word;
    std::string_view folder;
};
// Consulted only when closestName finds no near name: the part of the upper-cased folder name
// after "VK_" must equal a word exactly, so "vk_music" gives "MUSIC" and suggests "vk_bgm", while
// "vk_musics" gets no suggestion.
constexpr Meaning kMeanings[] = {
    {"MUSIC", "vk_bgm"},    {"BGM", "vk_bgm"},        {"SOUND", "vk_se0"},       {"SOUNDS", "vk_se0"},
    {"SE", "vk_se0"},       {"VOICE", "vk_ogg1"},     {"VOICES", "vk_ogg1"},     {"OGG", "vk_ogg1"},
    {"PICTURES", "vk_gra"}, {"IMAGES", "vk_gra"},     {"GRAPHICS", "vk_gra"},    {"GRA", "vk_gra"},
    {"JPEG", "vk_gjp"},     {"JPG", "vk_gjp"},        {"SCRIPTS", "vk_data"},    {"SCRIPT", "vk_data"},
    {"DATA", "vk_data"},    {"ANIMATION", "vk_anim"}, {"ANIMATIONS", "vk_anim"}, {"WAV", "vk_wav1"},
};

// The extension keeps its dot and is upper-cased, so "a.Wav" gives ".WAV"; a file without an
// extension gives "", which matches no entry in the lists below.
std::string extensionOf(const fs::path& file) { return veskar::upperAscii(file.extension().string()); }

// An exact comparison, so it works only because extensions are upper-cased first and every list
// entry is upper-case with its leading dot.
template <std::size_t N>
bool oneOf(const std::string& extension, const std::array<std::string_view, N>& list) {
    return std::find(list.begin(), list.end(), extension) != list.end();
}

// Sound formats other than the one an archive takes.
constexpr std::array<std::string_view, 10> kOtherSounds = {".OGG", ".MP3", ".FLAC", ".OPUS", ".M4A",
                                                           ".AAC", ".MID", ".MIDI", ".AIF",  ".AIFF"};
// ".JPG", ".JPEG", ".PNG" and ".BMP" are left out because each picture set tests them itself, so
// that it can add where such files belong.
constexpr std::array<std::string_view, 8> kOtherPictures = {".GIF", ".WEBP", ".TIF", ".TIFF",
                                                            ".TGA", ".PSD",  ".ICO", ".SVG"};

// Line and column 0 mark a finding about the whole file, and a wrong format is always an error,
// not a warning.
Finding wrongFormat(const fs::path& file, const std::string& message) { return {file, 0, 0, true, message}; }

// The music entries the engine plays are M01, M02 ...: "M" and at least two digits.
void checkMusicName(const fs::path& file, std::vector<Finding>& findings) {
    // Upper-casing first lets "m01.wav" count as numbered just like "M01.WAV".
    const std::string stem = veskar::upperAscii(file.stem().string());
    // "M1" and "M01" are numbered; "M" alone is not (too short), nor is "M1A" (a non-digit after
    // the M).
    const bool numbered =
        stem.size() >= 2 && stem[0] == 'M' &&
        std::all_of(stem.begin() + 1, stem.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Two or more digits ("M01", "M123") are names the engine plays; nothing is reported.
    if (numbered && stem.size() >= 3) return;
    // Exactly one digit: stem "M1" of "m1.wav" gives the error "*music 1 plays 'M01', never 'm1':
    // name the file M01.wav".
    if (numbered) {
        findings.push_back({file, 0, 0, true,
                            "*music " + stem.substr(1) + " plays 'M0" + stem.substr(1) + "', never '" +
                                file.stem().string() + "': name the file M0" + stem.substr(1) +
                                file.extension().string()});
        return;
    }
    // Any other name, such as "TITLE" or "M1A", is only a warning: the file is packed but no
    // *music number reaches it.
    findings.push_back({file, 0, 0, false,
                        "*music plays music by number from entries M01, M02 ...; '" + file.stem().string() +
                            "' is never played"});
}

} // namespace

std::optional<Finding> checkUnknownFolder(const fs::path& folder,
                                          const std::vector<std::string>& archiveFolders) {
    // The original spelling is kept for the message and for closestName; only the comparisons use
    // the upper-cased form.
    const std::string name = folder.filename().string();
    const std::string upper = veskar::upperAscii(name);
    // A folder not starting with "VK_" in any case does not look like an archive folder and is not
    // reported.
    if (!upper.starts_with("VK_")) return std::nullopt;
    // Both sides are upper-cased, so "VK_BGM" matches a known "vk_bgm".
    for (const auto& known : archiveFolders)
        if (veskar::upperAscii(known) == upper) return std::nullopt;
    std::string suggestion = closestName(name, archiveFolders);
    // substr(3) drops the "VK_" prefix; the words are distinct, so at most one meaning matches.
    if (suggestion.empty())
        for (const auto& meaning : kMeanings)
            if (upper.substr(3) == meaning.word) suggestion = meaning.folder;
    return Finding{folder, 0, 0, true,
                   "'" + name + "' is not an archive folder, and the engine reads no other" +
                       (suggestion.empty() ? std::string() : " (did you mean '" + suggestion + "'?)")};
}

// Findings come out in the order of `files`; each file can get more than one.
std::vector<Finding> checkFolderFiles(ArchiveSet set, const std::vector<fs::path>& files) {
    std::vector<Finding> findings;
    for (const fs::path& file : files) {
        // A subfolder is skipped, not checked as a file; this asks the file system, so the paths
        // must exist.
        if (fs::is_directory(file)) continue;
        const std::string extension = extensionOf(file);
        switch (set) {
        case ArchiveSet::Music:
            // ".LOOP" files in the music folder skip every check, including the name check.
            if (extension == ".LOOP") break;
            if (oneOf(extension, kOtherSounds))
                findings.push_back(
                    wrongFormat(file, "vk_bgm takes music as .wav files (16-bit PCM), which the "
                                      "build encodes; a " +
                                          file.extension().string() + " file would never play"));
            // The name check runs even after a format error, so a badly named "intro.mp3" gets two
            // findings.
            checkMusicName(file, findings);
            break;
        // Both sets share one check; the folder name is taken from the file's parent, so the
        // message names the folder actually used.
        case ArchiveSet::SoundEffects:
        case ArchiveSet::WaveSounds:
            if (oneOf(extension, kOtherSounds))
                findings.push_back(wrongFormat(
                    file, file.parent_path().filename().string() +
                              " takes sounds as .wav files (16-bit PCM), which the build encodes; a " +
                              file.extension().string() + " file would never play" +
                              (extension == ".OGG" ? " (Ogg voices go in vk_ogg1)" : "")));
            break;
        // Voices accept only ".ogg"; ".wav" and the other sound formats are errors, while files of
        // any unlisted extension pass silently.
        case ArchiveSet::OggVoices:
            if (extension != ".OGG" && (extension == ".WAV" || oneOf(extension, kOtherSounds)))
                findings.push_back(wrongFormat(file, file.parent_path().filename().string() +
                                                         " takes voices as Ogg Vorbis (.ogg) files; a " +
                                                         file.extension().string() +
                                                         " file would never play"));
            break;
        // ".png", ".bmp" and unlisted extensions pass; JPEG files get a hint to move them to
        // vk_gjp.
        case ArchiveSet::Pictures:
            if (extension == ".JPG" || extension == ".JPEG" || oneOf(extension, kOtherPictures))
                findings.push_back(wrongFormat(
                    file, file.parent_path().filename().string() +
                              " takes pictures as .png or .bmp files, which the build converts; a " +
                              file.extension().string() + " file would never show" +
                              (extension == ".JPG" || extension == ".JPEG" ? " (JPEG pictures go in vk_gjp)"
                                                                           : "")));
            break;
        case ArchiveSet::JpegPictures:
            if (extension == ".PNG" || extension == ".BMP" || oneOf(extension, kOtherPictures))
                findings.push_back(wrongFormat(file, "vk_gjp takes JPEG (.jpg) pictures; a " +
                                                         file.extension().string() +
                                                         " file would never show" +
                                                         (extension == ".PNG" || extension == ".BMP"
                                                              ? " (PNG and BMP pictures go in vk_gra)"
                                                              : "")));
            break;
        // Other archive sets get no format check here.
        default:
            break;
        }
    }
    return findings;
}

} // namespace vsktool
