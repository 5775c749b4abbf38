#pragma once
// The window `veskar` opens without a game folder: the games played before,
// newest first, and a button that picks a folder. A folder that is not a game
// is refused in the window with the reason; the chosen one is then started as
// `veskar GAME_DIR` would start it. What the list holds and what counts as a
// game is decided in shell/recent_games and shell/game_folder; this only shows it.

#include <QDialog>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>

#include "backends/qt/recent_games_store.h"
#include "core/diagnostics.h"
#include "shell/recent_games.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace veskar {

class GameChooser : public QDialog {
    Q_OBJECT
public:
    explicit GameChooser(const RecentGamesStore& store, QWidget* parent = nullptr);

    // The game to start once the dialog was accepted.
    const std::optional<std::filesystem::path>& chosen() const { return chosen_; }

    // Starts `folder` when it holds a game; otherwise shows why and stays open.
    bool tryFolder(const std::filesystem::path& folder);

    // Asks the player for a folder; empty when they cancelled. The file
    // dialog by default (tests put their answer here).
    std::function<QString(QWidget* parent)> pickFolder;

    // What the window says is wrong; empty while nothing is.
    QString problemText() const;
    QListWidget& list() { return *list_; }

private:
    void fillList();
    void playSelected();
    void forgetSelected();
    void showProblem(const QString& text);
    const ChooserEntry* selectedEntry() const;

    const RecentGamesStore& store_;
    Diagnostics diagnostics_;
    std::vector<ChooserEntry> entries_;
    std::optional<std::filesystem::path> chosen_;
    QListWidget* list_;
    QLabel* problem_;
    QPushButton* play_;
    QPushButton* forget_;
};

} // namespace veskar
