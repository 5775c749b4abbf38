// The game chooser window and the list behind it: the games played before
// with the missing ones marked, a folder that is no game refused with its
// reason, a game accepted, and the list kept in its own settings file.

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "backends/qt/game_chooser.h"
#include "backends/qt/recent_games_store.h"
#include "support/fixture_game.h"

namespace veskar {
namespace {

std::filesystem::path writeGame(test::FixtureGame& game, std::string_view title) {
    game.addScript("main", "テスト\n").addScript("_config", "TITLE:" + std::string(title) + "\n");
    game.addEntry("vk_gra.vsk", "A01", std::string_view("x"));
    return game.write();
}

QPushButton* button(GameChooser& chooser, const QString& text) {
    for (auto* b : chooser.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

TEST(RecentGamesStore, KeepsTheListInItsOwnFile) {
    QTemporaryDir dir;
    const RecentGamesStore store(dir.filePath("veskar.conf"));
    EXPECT_TRUE(store.load().games().empty());
    store.recordStart("/games/b", "B");
    store.recordStart("/games/「灯」", "灯台");
    const auto games = RecentGamesStore(dir.filePath("veskar.conf")).load().games();
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].folder, "/games/「灯」");
    EXPECT_EQ(games[0].title, "灯台");
    EXPECT_GT(games[0].lastPlayed, 1700000000);
    EXPECT_EQ(games[1].folder, "/games/b");
}

TEST(GameChooser, ListsTheGamesPlayedAndMarksTheMissingOnes) {
    QTemporaryDir config;
    const RecentGamesStore store(config.filePath("veskar.conf"));
    test::FixtureGame first, second;
    const auto firstDir = writeGame(first, "灯台の夜");
    const auto secondDir = writeGame(second, "");
    test::TempDir gone;
    store.save(RecentGames({{gameFolderKey(firstDir), "灯台の夜", 100},
                            {gone.path() / "removed", "消えたゲーム", 300},
                            {gameFolderKey(secondDir), "", 200}}));

    GameChooser chooser(store);
    QListWidget& list = chooser.list();
    ASSERT_EQ(list.count(), 3);
    // Present games first, newest first; a game without a title shows its folder's name.
    EXPECT_TRUE(
        list.item(0)->text().startsWith(QString::fromStdString(secondDir.filename().string()) + "\n"));
    EXPECT_TRUE(list.item(1)->text().startsWith("灯台の夜\n"));
    EXPECT_TRUE(list.item(2)->text().startsWith("消えたゲーム（見つかりません）\n"));

    // The missing one cannot start and says why.
    list.setCurrentRow(2);
    button(chooser, "遊ぶ")->click();
    EXPECT_EQ(chooser.result(), QDialog::Rejected);
    EXPECT_TRUE(chooser.problemText().contains("フォルダがありません。"))
        << chooser.problemText().toStdString();

    // Taken off the list, in the window and in the file.
    button(chooser, "一覧から外す")->click();
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(store.load().games().size(), 2u);
    EXPECT_TRUE(chooser.problemText().isEmpty());

    list.setCurrentRow(1);
    button(chooser, "遊ぶ")->click();
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(chooser.chosen(), gameFolderKey(firstDir));
}

TEST(GameChooser, APickedFolderThatIsNoGameIsRefusedInTheWindow) {
    QTemporaryDir config;
    const RecentGamesStore store(config.filePath("veskar.conf"));
    GameChooser chooser(store);
    EXPECT_EQ(chooser.list().count(), 1) << "a line that says there is nothing yet";
    EXPECT_FALSE(chooser.list().item(0)->flags() & Qt::ItemIsSelectable);
    EXPECT_FALSE(button(chooser, "遊ぶ")->isEnabled());

    test::TempDir notAGame;
    test::FixtureGame game;
    const auto gameDir = writeGame(game, "ok");
    QString answer = QString::fromStdString(notAGame.path().string());
    chooser.pickFolder = [&](QWidget*) { return answer; };
    button(chooser, "フォルダを選ぶ…")->click();
    EXPECT_EQ(chooser.result(), QDialog::Rejected);
    EXPECT_TRUE(chooser.problemText().contains("vk_data.vsk がありません。"))
        << chooser.problemText().toStdString();
    EXPECT_TRUE(chooser.findChild<QLabel*>("problem")->isVisibleTo(&chooser));

    answer.clear(); // the player cancelled the folder picker
    button(chooser, "フォルダを選ぶ…")->click();
    EXPECT_EQ(chooser.result(), QDialog::Rejected);

    answer = QString::fromStdString(gameDir.string());
    button(chooser, "フォルダを選ぶ…")->click();
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(chooser.chosen(), gameDir);
}

} // namespace
} // namespace veskar
