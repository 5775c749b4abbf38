/*
 * Keeps the list of recently played game folders for the game chooser. gameFolderKey turns a path
 * into an absolute, normalised key so that two spellings of one folder compare equal. RecentGames
 * tidies a stored list on construction and puts each newly played game first, and chooserEntries
 * lists present games before missing ones.
 */
#include "shell/recent_games.h"

#include <algorithm>

namespace veskar {

std::filesystem::path gameFolderKey(const std::filesystem::path& folder) {
    std::error_code ec;
    // When the canonical form cannot be made, the absolute path is only normalised lexically.
    std::filesystem::path key = std::filesystem::weakly_canonical(std::filesystem::absolute(folder, ec), ec);
    if (ec) key = std::filesystem::absolute(folder, ec).lexically_normal();
    // "/games/demo/" and "/games/demo" are the same folder.
    if (!key.has_filename() && key.has_relative_path()) key = key.parent_path();
    return key;
}

RecentGames::RecentGames(std::vector<RecentGame> stored) : games_(std::move(stored)) { normalise(); }

void RecentGames::normalise() {
    std::erase_if(games_, [](const RecentGame& g) { return g.folder.empty(); });
    // Newest first; of two entries for one folder the older goes.
    std::stable_sort(games_.begin(), games_.end(),
                     [](const RecentGame& a, const RecentGame& b) { return a.lastPlayed > b.lastPlayed; });
    std::vector<RecentGame> kept;
    for (RecentGame& game : games_) {
        if (std::any_of(kept.begin(), kept.end(),
                        [&](const RecentGame& k) { return k.folder == game.folder; }))
            continue;
        kept.push_back(std::move(game));
    }
    if (kept.size() > kLimit) kept.resize(kLimit);
    games_ = std::move(kept);
}

// An older entry for the same key is dropped first, so each folder is listed once.
void RecentGames::record(const std::filesystem::path& folder, std::string title, std::int64_t when) {
    const auto key = gameFolderKey(folder);
    forget(key);
    games_.insert(games_.begin(), RecentGame{key, std::move(title), when});
    if (games_.size() > kLimit) games_.resize(kLimit);
}

void RecentGames::forget(const std::filesystem::path& folder) {
    std::erase_if(games_, [&](const RecentGame& g) { return g.folder == folder; });
}

std::string ChooserEntry::shownTitle() const {
    if (!game.title.empty()) return game.title;
    return game.folder.filename().string();
}

std::vector<ChooserEntry> chooserEntries(const RecentGames& recent,
                                         const std::function<bool(const std::filesystem::path&)>& present) {
    std::vector<ChooserEntry> entries;
    for (const RecentGame& game : recent.games())
        entries.push_back({game, !present(game.folder)});
    // The partition is stable, so present and missing games each stay newest first.
    std::stable_partition(entries.begin(), entries.end(), [](const ChooserEntry& e) { return !e.missing; });
    return entries;
}

bool gameFolderPresent(const std::filesystem::path& folder) {
    std::error_code ec;
    // A folder counts as a game only when it holds the file vk_data.vsk. Any error reads as not
    // present.
    return std::filesystem::is_regular_file(folder / "vk_data.vsk", ec);
}

} // namespace veskar
