/*
 * Keeps the game chooser's list in an INI file through QSettings, as an array group whose entries
 * hold a folder, a title and a last-played time. Each call opens the file anew and holds nothing
 * between calls, so recordStart always works on what is on disk at that moment.
 */
#include "backends/qt/recent_games_store.h"

#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <iostream>

namespace veskar {

namespace {
constexpr const char* kGroup = "RecentGames";

QString defaultFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/veskar/veskar.conf";
}
} // namespace

RecentGamesStore::RecentGamesStore(std::optional<QString> file) : file_(file ? *file : defaultFile()) {}

RecentGames RecentGamesStore::load() const {
    QSettings settings(file_, QSettings::IniFormat);
    std::vector<RecentGame> stored;
    // A missing or unreadable file yields a count of zero, so the list loads empty.
    const int count = settings.beginReadArray(kGroup);
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        RecentGame game;
        // The folder goes through the local file-name encoding here and the reverse one in save,
        // so the bytes saved come back as the same path.
        game.folder = QFile::encodeName(settings.value("folder").toString()).toStdString();
        game.title = settings.value("title").toString().toStdString();
        game.lastPlayed = settings.value("lastPlayed").toLongLong();
        stored.push_back(std::move(game));
    }
    settings.endArray();
    return RecentGames(std::move(stored));
}

void RecentGamesStore::save(const RecentGames& games) const {
    QSettings settings(file_, QSettings::IniFormat);
    // Clearing the group first drops entries past the new count that a longer earlier list left
    // behind.
    settings.remove(kGroup);
    settings.beginWriteArray(kGroup, static_cast<int>(games.games().size()));
    int i = 0;
    for (const RecentGame& game : games.games()) {
        settings.setArrayIndex(i++);
        settings.setValue("folder", QFile::decodeName(QByteArray::fromStdString(game.folder.string())));
        settings.setValue("title", QString::fromStdString(game.title));
        settings.setValue("lastPlayed", static_cast<qlonglong>(game.lastPlayed));
    }
    settings.endArray();
    // Syncing forces the write now, so the status checked next reports this save's outcome.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        std::cerr << "veskar: the list of games played was not saved to " << file_.toStdString() << '\n';
}

void RecentGamesStore::recordStart(const std::filesystem::path& folder, const std::string& title) const {
    RecentGames games = load();
    games.record(folder, title, QDateTime::currentSecsSinceEpoch());
    save(games);
}

} // namespace veskar
