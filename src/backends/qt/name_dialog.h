#pragma once
// The name entry "名前の変更": the hero's family and given name, checked by
// the engine when the player presses "ＯＫ".

#include <QDialog>

#include "platform/settings_dialogs.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace veskar {

class TForm2 : public QDialog {
public:
    TForm2(NameEntryController& controller, QWidget* parent = nullptr);

    QLineEdit* familyField() const { return family_; }
    QLineEdit* givenField() const { return given_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* defaultButton() const { return default_; }
    // Why the last "ＯＫ" was refused; empty when it was not.
    QString refusal() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void pressOk();

    NameEntryController& controller_;
    QLineEdit* family_;
    QLineEdit* given_;
    QPushButton* default_;
    QPushButton* ok_;
    QLabel* message_;
};

} // namespace veskar
