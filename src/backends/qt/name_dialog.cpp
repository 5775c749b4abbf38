/*
 * Asks for the protagonist's family and given names, shown from the controller's CP932 bytes and
 * handed back to it as CP932 on OK. The controller decides: on acceptance the dialog closes; on
 * refusal it stays open, the red message line names the field and the reason, that field gets the
 * controller's restored text and is selected for retyping. The default button fills both fields
 * with the controller's defaults and hides any message. The layout has a fixed size, and the
 * dialog is kept inside the screen each time it is shown.
 */
#include "backends/qt/name_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "backends/qt/accessible_names.h"
#include "backends/qt/dialog_placement.h"
#include "core/sjis.h"

namespace veskar {

namespace {
// CP932 bytes to UTF-8, then to Qt text.
QString fromCp932(const std::string& bytes) { return QString::fromStdString(cp932ToUtf8(bytes)); }
} // namespace

TForm2::TForm2(NameEntryController& controller, QWidget* parent) : QDialog(parent), controller_(controller) {
    setWindowTitle(QStringLiteral("名前の変更"));
    family_ = new QLineEdit(fromCp932(controller.familyName()));
    given_ = new QLineEdit(fromCp932(controller.givenName()));
    for (QLineEdit* field : {family_, given_}) {
        // Room for four full-width characters, at any screen scale.
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("国国国国国")));
        field->setAttribute(Qt::WA_InputMethodEnabled, true);
    }
    family_->setObjectName("family");
    given_->setObjectName("given");
    family_->setAccessibleName(QStringLiteral("姓"));
    given_->setAccessibleName(QStringLiteral("名"));
    default_ = new QPushButton(QStringLiteral("デフォルト"));
    ok_ = new QPushButton(QStringLiteral("ＯＫ"));
    // Return in either field presses OK.
    ok_->setDefault(true);
    message_ = new QLabel;
    message_->setStyleSheet("color: #c00000");
    message_->setWordWrap(true);
    message_->setVisible(false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("姓")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("名")), 0, 1);
    grid->addWidget(family_, 1, 0);
    grid->addWidget(given_, 1, 1);
    grid->addWidget(default_, 0, 2);
    grid->addWidget(ok_, 1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("主人公の名前を入力してください。")));
    layout->addWidget(new QLabel(QStringLiteral("（全角４文字以内）")));
    layout->addLayout(grid);
    layout->addWidget(message_);
    // The dialog takes its layout's size and cannot be resized; it grows when the message appears.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    nameButtonsByText(*this);

    connect(default_, &QPushButton::clicked, this, [this] {
        family_->setText(fromCp932(controller_.defaultFamilyName()));
        given_->setText(fromCp932(controller_.defaultGivenName()));
        message_->clear();
        message_->setVisible(false);
    });
    connect(ok_, &QPushButton::clicked, this, &TForm2::pressOk);
}

// Empty until a refusal, and again after the default button or an accepted OK.
QString TForm2::refusal() const { return message_->text(); }

void TForm2::pressOk() {
    // A character CP932 cannot hold makes the field's name invalid as a whole;
    // nothing is cut.
    const auto family = utf8ToCp932(family_->text().toStdString());
    const auto given = utf8ToCp932(given_->text().toStdString());
    const auto outcome =
        controller_.confirm(family ? *family : std::string(), given ? *given : std::string());
    if (outcome.accepted) {
        message_->clear();
        accept();
        return;
    }
    // refusedField 0 is the family name; any other value is the given name.
    QLineEdit* field = outcome.refusedField == 0 ? family_ : given_;
    const bool unencodable = outcome.refusedField == 0 ? !family : !given;
    const QString which = outcome.refusedField == 0 ? QStringLiteral("姓") : QStringLiteral("名");
    // The field's own unconvertible text takes precedence over the controller's reason for that
    // field.
    const QString why = unencodable
                            ? QStringLiteral("使えない文字が含まれています。全角文字で入力してください。")
                            : fromCp932(outcome.reason);
    message_->setText(which + QStringLiteral("：") + why);
    message_->setVisible(true);
    // The controller's restored text replaces what was typed.
    field->setText(fromCp932(outcome.restoredText));
    field->setFocus();
    field->selectAll();
}

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    keepInsideScreen(*this);
}

} // namespace veskar
