#pragma once
// Whether a folder holds a game the engine can start, with the checks the
// start-up sequence makes, and why not in words for the player and for the
// terminal. The game chooser asks before it starts a game; start-up uses the
// same reasons when it finds the same faults.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace veskar {

class Diagnostics;

struct GameFolderProblem {
    std::string detail; // English, for stderr: "/games/x/vk_data.vsk is missing"
    std::string reason; // Japanese (UTF-8), for the player: "vk_data.vsk がありません。"
};

struct GameFolderSummary {
    std::string title; // the definition's TITLE (UTF-8); empty when the game names none
};

// Why a required archive of `gameDir` could not be opened: the folder is
// gone, the file is missing, or it is there but its index does not read.
GameFolderProblem archiveProblem(const std::filesystem::path& gameDir, std::string_view fileName);

// Reads the folder as start-up does: the script archive, its index and its
// script `main`, the game definition and the first picture archive. Problems the readers meet on the
// way (a damaged index) go to `diagnostics` as they do when the game starts.
std::expected<GameFolderSummary, GameFolderProblem> inspectGameFolder(const std::filesystem::path& gameDir,
                                                                      Diagnostics& diagnostics);

} // namespace veskar
