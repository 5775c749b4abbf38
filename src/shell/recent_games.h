#pragma once
// The games a player has started, newest first, for the game chooser that
// `veskar` opens without a game folder. Kept apart from every game's own
// settings; the desktop host stores the list, this decides what it holds.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace veskar {

struct RecentGame {
    std::filesystem::path folder; // absolute, as gameFolderKey() gives it
    std::string title;            // UTF-8, the definition's TITLE when the game last started
    std::int64_t lastPlayed = 0;  // seconds since 1970 (UTC)
    bool operator==(const RecentGame&) const = default;
};

// One spelling per folder: absolute, "." and ".." resolved, symbolic links
// followed as far as the folder exists, no trailing separator.
std::filesystem::path gameFolderKey(const std::filesystem::path& folder);

class RecentGames {
public:
    static constexpr std::size_t kLimit = 20;

    RecentGames() = default;
    // From what was stored: entries without a folder are dropped, a folder
    // listed twice keeps its latest start, newest first, at most kLimit.
    explicit RecentGames(std::vector<RecentGame> stored);

    // A game has started: it moves to the top with this title and time.
    void record(const std::filesystem::path& folder, std::string title, std::int64_t when);
    // The player took the entry off the list.
    void forget(const std::filesystem::path& folder);

    const std::vector<RecentGame>& games() const { return games_; }

private:
    void normalise();
    std::vector<RecentGame> games_;
};

// A line of the chooser's list.
struct ChooserEntry {
    RecentGame game;
    bool missing = false; // the folder or its script archive is gone
    // The title to show: the game's, or the folder's name for a game that names none.
    std::string shownTitle() const;
};

// The list as the chooser shows it: games that are still there first, then
// the missing ones, each part newest first. `present` says whether a folder
// still holds a game (the real one looks for its script archive).
std::vector<ChooserEntry> chooserEntries(const RecentGames& recent,
                                         const std::function<bool(const std::filesystem::path&)>& present);

// Whether `folder` still holds the script archive a game starts from.
bool gameFolderPresent(const std::filesystem::path& folder);

} // namespace veskar
