#pragma once
// Where the player's files go: the global data beside the game, the slot
// files in its "save" folder. A game folder that cannot be written (a disc, a
// system-wide install) sends them to the user's data folder instead.

#include <filesystem>
#include <string>
#include <string_view>

namespace veskar {

struct SaveFolder {
    std::filesystem::path dataDir; // save0.dat, kaiso.dat
    std::filesystem::path slotDir; // saveNN.dat
    bool fallback = false;         // the user's data folder is used
};

// Whether a file can be created in `dir` (made when missing).
bool folderWritable(const std::filesystem::path& dir);

// The game folder when its "save" folder can be written; otherwise
// `userDataHome`/veskar/`gameId` (gameId in UTF-8, "game" when empty).
SaveFolder chooseSaveFolder(const std::filesystem::path& gameDir, std::string_view gameId,
                            const std::filesystem::path& userDataHome);

// $XDG_DATA_HOME, or ~/.local/share when it is not set.
std::filesystem::path userDataHome();

} // namespace veskar
