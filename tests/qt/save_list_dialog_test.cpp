// The Qt save/load list over a model that records what the player did: the
// rows and buttons it shows, the thumbnail, and the actions it passes on.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include "backends/qt/qt_save_list_dialog.h"
#include "core/sjis.h"

namespace veskar {
namespace {

struct RecordingModel : SaveListModel {
    std::vector<SaveListRow> list{{"01", "2026/12/10 09:00:00", " Chapter", "old"},
                                  {"02", sjisText(" 未登録"), " ", " "}};
    Picture small{160, 120};
    int selected = -1;
    std::vector<std::string> acted, registered;
    // What each action returns in turn (a no to the model's question: false); then true.
    std::vector<bool> actResults;
    bool keepOnDelete = false;
    int deletes = 0;

    std::string actionText() const override { return sjisText("セーブ"); }
    const std::vector<SaveListRow>& rows() const override { return list; }
    int initialRow() const override { return 0; }
    void select(int row) override { selected = row; }
    std::string commentText() const override { return selected == 0 ? "old" : ""; }
    bool commentEnabled() const override { return selected == 0; }
    const Picture& thumbnail() const override {
        static const Picture none;
        return selected == 0 ? small : none;
    }
    bool act(const std::string& comment) override {
        acted.push_back(comment);
        return acted.size() > actResults.size() || actResults[acted.size() - 1];
    }
    std::string registerComment(const std::string& comment) override {
        registered.push_back(comment);
        return comment;
    }
    bool deleteSelected() override {
        ++deletes;
        return !keepOnDelete; // a kept slot keeps its row as it was
    }
    void sortBy(int) override {}
};

template <typename W>
W* childWithText(QWidget& dialog, const char* utf8) {
    for (W* w : dialog.findChildren<W*>())
        if (w->text() == QString::fromUtf8(utf8)) return w;
    return nullptr;
}

TEST(SaveListDialog, ShowsTheSlotsAndPassesTheActionsOn) {
    RecordingModel model;
    model.small.fill(makeColour(255, 0, 0));
    QtSaveListDialog dialog(nullptr, true);
    bool checked = false;
    dialog.whileOpen = [&](QWidget& d) {
        auto* table = d.findChild<QTableWidget*>();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->rowCount(), 2);
        EXPECT_EQ(table->item(0, 3)->text(), "old");
        EXPECT_EQ(table->item(1, 1)->text(), QString::fromUtf8(" 未登録"));
        EXPECT_EQ(d.findChild<QLineEdit*>()->text(), "old");
        bool thumbnailShown = false;
        for (auto* label : d.findChildren<QLabel*>())
            thumbnailShown = thumbnailShown || (!label->pixmap().isNull() && label->pixmap().width() == 160);
        EXPECT_TRUE(thumbnailShown);

        d.findChild<QLineEdit*>()->setText("new words");
        childWithText<QPushButton>(d, "コメント登録(最大全角15文字)")->click();
        EXPECT_EQ(table->item(0, 3)->text(), "new words");
        childWithText<QPushButton>(d, "セーブ")->click();
        checked = true;
    };
    dialog.run(model);
    EXPECT_TRUE(checked);
    EXPECT_EQ(model.registered, std::vector<std::string>{"new words"});
    EXPECT_EQ(model.acted, std::vector<std::string>{"new words"}) << "the comment box's text is saved";
}

// The list hides while the model asks on the game screen; an answer of no
// brings it back, still open on the same row, and a later action closes it.
TEST(SaveListDialog, AnActionAnsweredNoLeavesTheListOpen) {
    RecordingModel model;
    model.actResults = {false};
    model.keepOnDelete = true;
    QtSaveListDialog dialog(nullptr, true);
    bool reopened = false;
    dialog.whileOpen = [&](QWidget& d) {
        childWithText<QPushButton>(d, "削除")->click();
        EXPECT_EQ(model.deletes, 1);
        EXPECT_EQ(d.findChild<QTableWidget*>()->item(0, 1)->text(), "2026/12/10 09:00:00") << "kept";
        // The deletion hid the list to ask; once it is back, the action button.
        QTimer::singleShot(0, &d, [&] {
            EXPECT_TRUE(d.isVisible());
            childWithText<QPushButton>(d, "セーブ")->click();
            QTimer::singleShot(0, &d, [&] {
                reopened = d.isVisible();
                EXPECT_EQ(d.findChild<QTableWidget*>()->currentRow(), 0);
                childWithText<QPushButton>(d, "セーブ")->click();
            });
        });
    };
    dialog.run(model);
    EXPECT_TRUE(reopened);
    EXPECT_EQ(model.acted.size(), 2u) << "the first save was answered no, the second closed the list";
}

} // namespace
} // namespace veskar
