#pragma once
// Where the game chooser's list lives: <config folder>/veskar/veskar.conf
// through QSettings, beside but apart from the games' own settings (those are
// .ini files named after each game).

#include <QString>
#include <filesystem>
#include <optional>

#include "shell/recent_games.h"

namespace veskar {

class RecentGamesStore {
public:
    // `file` replaces the file in the user's config folder (tests use it).
    explicit RecentGamesStore(std::optional<QString> file = std::nullopt);

    RecentGames load() const;
    // Written at once; a failure is said on stderr and the list stays as it was.
    void save(const RecentGames& games) const;
    // A game has started: loads, records and saves.
    void recordStart(const std::filesystem::path& folder, const std::string& title) const;

    const QString& fileName() const { return file_; }

private:
    QString file_;
};

} // namespace veskar
