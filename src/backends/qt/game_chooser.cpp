/*
 * Lets the player pick a game from the recent-games store or from a newly chosen folder. fillList
 * rebuilds entries_ and the list rows from the store, row i showing entries_[i]. Play,
 * double-click and the folder button all go through tryFolder, which checks the folder and either
 * shows the reason in the problem label or keeps the folder and accepts. Forgetting removes the
 * folder from the store and rebuilds the list.
 */
#include "backends/qt/game_chooser.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <iostream>

#include "backends/qt/accessible_names.h"
#include "shell/game_folder.h"

namespace veskar {

namespace {

QString fromPath(const std::filesystem::path& path) {
    // The path's bytes are decoded with the local file name encoding, the counterpart of the
    // encodeName used when a picked folder becomes a path.
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

QString playedText(std::int64_t secondsSince1970) {
    // Zero or a negative time means none was recorded, so no last-played line is shown.
    if (secondsSince1970 <= 0) return {};
    return QDateTime::fromSecsSinceEpoch(secondsSince1970).toString("yyyy/MM/dd HH:mm");
}

} // namespace

GameChooser::GameChooser(const RecentGamesStore& store, QWidget* parent)
    : QDialog(parent), store_(store), list_(new QListWidget(this)), problem_(new QLabel(this)),
      play_(new QPushButton("遊ぶ", this)), forget_(new QPushButton("一覧から外す", this)) {
    setWindowTitle("Veskar — ゲームを選ぶ");
    // pickFolder can be replaced after construction; here it opens the desktop's folder dialog at
    // the home folder, and an empty result means the player cancelled.
    pickFolder = [](QWidget* owner) {
        return QFileDialog::getExistingDirectory(owner, "ゲームのフォルダを選ぶ", QDir::homePath());
    };

    auto* heading = new QLabel("遊ぶゲームを選んでください。", this);
    list_->setObjectName("games");
    list_->setAccessibleName("遊ぶゲーム");
    list_->setAlternatingRowColors(true);
    list_->setWordWrap(true);
    problem_->setObjectName("problem");
    problem_->setWordWrap(true);
    problem_->setStyleSheet("color: #b00000;");
    problem_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    problem_->hide();

    auto* open = new QPushButton("フォルダを選ぶ…", this);
    auto* quit = new QPushButton("終了", this);
    play_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(open);
    buttons->addWidget(forget_);
    buttons->addStretch();
    buttons->addWidget(play_);
    buttons->addWidget(quit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(list_, 1);
    layout->addWidget(problem_);
    layout->addLayout(buttons);
    resize(560, 380);
    nameButtonsByText(*this);

    connect(open, &QPushButton::clicked, this, [this] {
        const QString folder = pickFolder ? pickFolder(this) : QString();
        // A cancelled dialog gives an empty string and leaves everything as it was.
        if (!folder.isEmpty()) tryFolder(QFile::encodeName(folder).toStdString());
    });
    connect(play_, &QPushButton::clicked, this, [this] { playSelected(); });
    connect(forget_, &QPushButton::clicked, this, [this] { forgetSelected(); });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QListWidget::itemActivated, this, [this] { playSelected(); });
    connect(list_, &QListWidget::currentRowChanged, this, [this] {
        // The buttons are enabled only while a real entry is current, never for the placeholder
        // row.
        const bool any = selectedEntry() != nullptr;
        play_->setEnabled(any);
        forget_->setEnabled(any);
    });
    fillList();
}

void GameChooser::fillList() {
    // gameFolderPresent decides each entry's missing flag.
    entries_ = chooserEntries(store_.load(), gameFolderPresent);
    list_->clear();
    for (const ChooserEntry& entry : entries_) {
        QString text = QString::fromStdString(entry.shownTitle());
        if (entry.missing) text += "（見つかりません）";
        text += "\n" + fromPath(entry.game.folder);
        if (const QString played = playedText(entry.game.lastPlayed); !played.isEmpty())
            text += "\n最後に遊んだ日時: " + played;
        auto* item = new QListWidgetItem(text, list_);
        // Missing games stay listed in the disabled text colour and can still be tried or
        // forgotten.
        if (entry.missing) item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        item->setToolTip(fromPath(entry.game.folder));
    }
    if (entries_.empty()) {
        auto* item = new QListWidgetItem(
            "まだ遊んだゲームはありません。「フォルダを選ぶ…」でゲームのフォルダを開いてください。", list_);
        // The placeholder cannot be selected, so currentRow stays -1 and selectedEntry returns
        // null.
        item->setFlags(Qt::NoItemFlags);
    } else {
        list_->setCurrentRow(0);
    }
    play_->setEnabled(selectedEntry() != nullptr);
    forget_->setEnabled(selectedEntry() != nullptr);
}

const ChooserEntry* GameChooser::selectedEntry() const {
    const int row = list_->currentRow();
    // No current row, or a row beyond entries_, gives null.
    if (row < 0 || static_cast<std::size_t>(row) >= entries_.size()) return nullptr;
    return &entries_[static_cast<std::size_t>(row)];
}

void GameChooser::playSelected() {
    if (const ChooserEntry* entry = selectedEntry()) tryFolder(entry->game.folder);
}

void GameChooser::forgetSelected() {
    const ChooserEntry* entry = selectedEntry();
    if (entry == nullptr) return;
    // Works on the store's current list rather than entries_, then saves it whole.
    RecentGames games = store_.load();
    games.forget(entry->game.folder);
    store_.save(games);
    // Clears any earlier problem before the list is rebuilt.
    showProblem({});
    fillList();
}

bool GameChooser::tryFolder(const std::filesystem::path& folder) {
    const auto game = inspectGameFolder(folder, diagnostics_);
    if (!game) {
        // The full detail goes to standard error, while the dialog shows the short reason and the
        // folder.
        std::cerr << "veskar: " << folder.string() << " is not a game: " << game.error().detail << '\n';
        showProblem("このフォルダではゲームを始められません。\n" +
                    QString::fromStdString(game.error().reason) + "\n" + fromPath(folder));
        return false;
    }
    // chosen_ is set before accept, so it is ready when the dialog's exec returns.
    chosen_ = folder;
    accept();
    return true;
}

void GameChooser::showProblem(const QString& text) {
    problem_->setText(text);
    problem_->setVisible(!text.isEmpty());
}

QString GameChooser::problemText() const { return problem_->text(); }

} // namespace veskar
