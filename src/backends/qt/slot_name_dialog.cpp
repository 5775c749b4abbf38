/*
 * A modal dialog that edits the recollection slot's name; Cancel puts back the name the field held
 * when the dialog was last shown, so a caller reading Edit1 after a reject sees the earlier name.
 */
#include "backends/qt/slot_name_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "backends/qt/accessible_names.h"
#include "backends/qt/dialog_placement.h"

namespace veskar {

TForm6::TForm6(const QString& name, QWidget* parent) : QDialog(parent), remembered_(name) {
    setWindowTitle(QStringLiteral("回想スロット"));
    edit_ = new QLineEdit(name);
    edit_->setObjectName("Edit1");
    edit_->setAccessibleName(QStringLiteral("回想スロットの名前"));
    edit_->setMaxLength(36);
    // Wide enough for sixteen copies of one full-width character in the field's own font.
    edit_->setMinimumWidth(edit_->fontMetrics().horizontalAdvance(QString(16, QChar(0x56FD))));
    edit_->setAttribute(Qt::WA_InputMethodEnabled, true);
    ok_ = new QPushButton(QStringLiteral("OK"));
    // The default button, so Return in the field accepts.
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("回想スロットに名前を付けます（全角１５文字まで）")));
    layout->addWidget(edit_);
    layout->addLayout(buttons);
    // The dialog takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    nameButtonsByText(*this);

    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        edit_->setText(remembered_);
        reject();
    });
}

void TForm6::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Taken at every show, not only at construction, so a dialog shown again restores what it held
    // then.
    remembered_ = edit_->text();
    keepInsideScreen(*this);
}

} // namespace veskar
