/*
 * Checks whether a folder holds a game that can start, and returns its title or a problem
 * described by one English and one Japanese message. inspectGameFolder checks the first script
 * archive, its index and the script 'main', then reads _config if it exists. When VKD_GRA is 0 it
 * also checks the first picture archive. archiveProblem picks the message pair by looking at what
 * is at the expected path.
 */
#include "shell/game_folder.h"

#include "archive/archives.h"
#include "archive/script_loader.h"
#include "core/files.h"
#include "core/sjis.h"
#include "shell/game_definition.h"

namespace veskar {

// A missing folder is reported before any file. After that, a folder or other non-regular entry
// and a regular file both count as damaged, and anything else counts as missing.
GameFolderProblem archiveProblem(const std::filesystem::path& gameDir, std::string_view fileName) {
    std::error_code ec;
    if (!std::filesystem::is_directory(gameDir, ec))
        return {"the game folder " + gameDir.string() + " does not exist", "フォルダがありません。"};
    const auto path = gameDir / fileName;
    const std::string name(fileName);
    const FileStatus status = fileStatus(path);
    if (status.kind == FileKind::Folder || status.kind == FileKind::Other)
        return {path.string() + " " + describeNonRegular(path, status.kind), name + " が壊れています。"};
    if (status.kind == FileKind::Regular) return {path.string() + " is damaged", name + " が壊れています。"};
    return {path.string() + " is missing", name + " がありません。ゲームのフォルダではないようです。"};
}

std::expected<GameFolderSummary, GameFolderProblem> inspectGameFolder(const std::filesystem::path& gameDir,
                                                                      Diagnostics& diagnostics) {
    const std::string scriptArchive = Archives::slotFileName(ArchiveSet::Scripts, 1);
    Archives archives(gameDir, diagnostics);
    if (!archives.scriptArchiveExists()) return std::unexpected(archiveProblem(gameDir, scriptArchive));
    archives.LoadScriptIndexes();
    // An empty index path means the archive exists but its index could not be loaded, so
    // archiveProblem finds a regular file and reports it damaged.
    if (archives.index(ArchiveSet::Scripts, 1).path.empty())
        return std::unexpected(archiveProblem(gameDir, scriptArchive));
    // Start-up goes on without it and the game ends at once; the chooser says so
    // instead (an index that is partly damaged usually loses it).
    if (!archives.FindEntry(search::kScripts, "main"))
        return std::unexpected(
            GameFolderProblem{(gameDir / scriptArchive).string() + " holds no script 'main'",
                              scriptArchive + " にスクリプト main がありません。"
                                              "壊れているかもしれません。"});

    GameDefinition definition;
    ScriptLoader scripts(archives, diagnostics);
    // Without _config the default definition is kept: the title is empty and VKD_GRA is 0, so the
    // picture archive check below still runs.
    if (scripts.LoadDefinition("_config")) {
        auto parsed = parseGameDefinition(scripts.definitionText());
        if (!parsed) {
            // The Shift-JIS parse message is converted to UTF-8 once and used in both the English
            // and the Japanese text.
            const std::string why = cp932ToUtf8(parsed.error().message);
            return std::unexpected(
                GameFolderProblem{"_config: " + why, "ゲームの定義 _config が読めません: " + why});
        }
        definition = std::move(*parsed);
    }

    // A game whose definition ships picture archives on a disc finds them
    // through the player's disc folder, which only the game's settings know:
    // start-up judges those.
    if (definition.archives.VKD_GRA == 0) {
        // Opened without a disc folder, so only the archives inside the game folder itself are
        // looked at.
        archives.OpenArchives(definition.archives, kNoDiscFolder);
        if (!archives.firstPictureArchiveExists())
            return std::unexpected(archiveProblem(gameDir, Archives::slotFileName(ArchiveSet::Pictures, 1)));
    }
    return GameFolderSummary{cp932ToUtf8(definition.TITLE)};
}

} // namespace veskar
