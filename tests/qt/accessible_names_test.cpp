// Every control of every dialog carries an accessible name, so that the
// desktop's screen reader can say what it is: the configuration dialog (all
// its tabs), the name entry, the recollection slot's naming, the save/load
// list, the game chooser and each kind of message box.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "backends/qt/config_dialog.h"
#include "backends/qt/game_chooser.h"
#include "backends/qt/name_dialog.h"
#include "backends/qt/qt_host.h"
#include "backends/qt/qt_save_list_dialog.h"
#include "backends/qt/recent_games_store.h"
#include "backends/qt/slot_name_dialog.h"
#include "core/sjis.h"
#include "shell/config_dialog.h"
#include "shell/name_entry.h"
#include "support/fixture_game.h"
#include "support/headless_rig.h"

namespace veskar {
namespace {

// Whether `w` is a part Qt builds inside another control (a spin box's line
// edit, a combo box's list, a table's scroll bars and header), which the
// control it belongs to names.
bool insideAnotherControl(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QPlainTextEdit*>(p))
            return true;
    return false;
}

bool isControl(const QWidget* w) {
    if (qobject_cast<const QScrollBar*>(w)) return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w);
}

// The controls under `root` without an accessible name, as "Class 'object name'".
std::vector<std::string> unnamedControls(QWidget& root, int* controls = nullptr) {
    std::vector<std::string> found;
    int count = 0;
    for (QWidget* w : root.findChildren<QWidget*>()) {
        if (!isControl(w) || insideAnotherControl(w)) continue;
        ++count;
        if (w->accessibleName().trimmed().isEmpty())
            found.push_back(std::string(w->metaObject()->className()) + " '" + w->objectName().toStdString() +
                            "'");
    }
    if (controls != nullptr) *controls = count;
    return found;
}

class AccessibleNames : public ::testing::Test {
protected:
    AccessibleNames() {
        game.addEntry("vk_gra.vsk", "blank", "x")
            .addScript("main", "\\\n")
            .addScript("_config", "MAKER_REG:Software\\Maker\nGAME_ID:game\nDEFAULT_NAME:ユウ\n"
                                  "DEFAULT_NAME2:ミナト\nFONT_NAME:ＭＳ ゴシック\nEND\n");
        rig = std::make_unique<test::HeadlessRig>(game.write());
        rig->engine.FormCreate();
    }
    test::FixtureGame game;
    std::unique_ptr<test::HeadlessRig> rig;
};

TEST_F(AccessibleNames, TheSettingsDialogsNameEveryControl) {
    ConfigDialog config(rig->engine);
    TForm11 configDialog(config);
    int controls = 0;
    EXPECT_EQ(unnamedControls(configDialog, &controls), std::vector<std::string>{});
    EXPECT_GT(controls, 30) << "every tab's controls are walked";
    // Controls of the same caption in different groups are told apart.
    EXPECT_NE(configDialog.controlWidget(ConfigSetting::CV1)->accessibleName(),
              configDialog.controlWidget(ConfigSetting::Vol1)->accessibleName());

    NameEntry names(rig->engine);
    TForm2 nameDialog(names);
    EXPECT_EQ(unnamedControls(nameDialog, &controls), std::vector<std::string>{});
    EXPECT_EQ(controls, 4); // two fields, two buttons

    TForm6 slotDialog(QStringLiteral("Record Slot 3"));
    EXPECT_EQ(unnamedControls(slotDialog, &controls), std::vector<std::string>{});
    EXPECT_EQ(controls, 3);
}

struct OneSlotModel : SaveListModel {
    std::vector<SaveListRow> list{{"01", "2026/12/10 09:00:00", " Chapter", "old"}};
    Picture none;
    std::string actionText() const override { return sjisText("ロード"); }
    const std::vector<SaveListRow>& rows() const override { return list; }
    int initialRow() const override { return 0; }
    void select(int) override {}
    std::string commentText() const override { return {}; }
    bool commentEnabled() const override { return true; }
    const Picture& thumbnail() const override { return none; }
    bool act(const std::string&) override { return true; }
    std::string registerComment(const std::string& comment) override { return comment; }
    bool deleteSelected() override { return true; }
    void sortBy(int) override {}
};

TEST(AccessibleNamesOfLists, TheSaveListAndTheGameChooserNameEveryControl) {
    OneSlotModel model;
    QtSaveListDialog saveList(nullptr, true);
    bool walked = false;
    saveList.whileOpen = [&](QWidget& d) {
        int controls = 0;
        EXPECT_EQ(unnamedControls(d, &controls), std::vector<std::string>{});
        EXPECT_EQ(controls, 6); // the table, the comment field and four buttons
        walked = true;
        for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
            if (b->text() == QString::fromUtf8("閉じる")) b->click();
    };
    saveList.run(model);
    EXPECT_TRUE(walked);

    QTemporaryDir config;
    const RecentGamesStore store(config.filePath("veskar.conf"));
    GameChooser chooser(store);
    EXPECT_EQ(unnamedControls(chooser), std::vector<std::string>{});
}

TEST(AccessibleNamesOfLists, EveryKindOfMessageBoxNamesItsButtons) {
    for (const MessageButtons buttons :
         {MessageButtons::Ok, MessageButtons::OkCancel, MessageButtons::YesNo}) {
        QMessageBox box;
        setUpMessageBox(box, {QString::fromUtf8("ゲームを終了しますか？"), QString::fromUtf8("確認"),
                              MessageIcon::Question, buttons});
        int controls = 0;
        EXPECT_EQ(unnamedControls(box, &controls), std::vector<std::string>{});
        EXPECT_EQ(controls, buttons == MessageButtons::Ok ? 1 : 2);
    }
}

} // namespace
} // namespace veskar
