#pragma once
// The recollection slot's naming dialog "回想スロット": one field with the
// slot's name, OK and Cancel.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace veskar {

class TForm6 : public QDialog {
public:
    explicit TForm6(const QString& name, QWidget* parent = nullptr);

    QLineEdit* Edit1() const { return edit_; }
    QPushButton* BitBtn1() const { return ok_; }
    QPushButton* BitBtn2() const { return cancel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* edit_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QString remembered_;
};

} // namespace veskar
