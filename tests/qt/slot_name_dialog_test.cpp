// The recollection slot's naming dialog, offscreen: OK keeps the edited
// text, Cancel gives the field its text back, the field takes 36 characters.

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "backends/qt/slot_name_dialog.h"

namespace veskar {
namespace {

TEST(SlotNameDialog, OkKeepsTheTextAndCancelGivesTheOldOneBack) {
    TForm6 dialog(QStringLiteral("Record Slot 3"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("回想スロット"));
    EXPECT_EQ(dialog.Edit1()->maxLength(), 36);
    dialog.show();
    dialog.Edit1()->setText(QStringLiteral("夜の灯台"));
    dialog.BitBtn1()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Edit1()->text(), QStringLiteral("夜の灯台"));

    dialog.show();
    dialog.Edit1()->setText(QStringLiteral("something else"));
    dialog.BitBtn2()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.Edit1()->text(), QStringLiteral("夜の灯台"));
}

} // namespace
} // namespace veskar
