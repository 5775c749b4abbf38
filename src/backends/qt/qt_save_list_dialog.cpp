/*
 * Shows a SaveListModel as a fixed-size modal Qt dialog whose table, comment box, delete, close
 * and action buttons each call into the model and then refresh the widgets from it. The model owns
 * the rows. Each handler first selects the table's current row in the model, then acts, then
 * copies the changed texts back into the table. Handlers that hand control to the game screen hide
 * the dialog, which ends exec(), and set `reopen`, so the closing loop runs exec() again unless
 * the dialog was accepted.
 */
#include "backends/qt/qt_save_list_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <iostream>

#include "backends/qt/accessible_names.h"
#include "core/sjis.h"

namespace veskar {

namespace {

QString fromCp932(const std::string& bytes) { return QString::fromStdString(cp932ToUtf8(bytes)); }
// Widget text goes back to the model as CP932 through sjisText.
std::string toCp932(const QString& text) { return sjisText(text.toStdString()); }

// Each source pixel takes three bytes, stored blue, green, red. The first and third bytes are
// swapped while copying row by row into RGB888.
QImage imageOf(const Picture& picture) {
    QImage image(picture.width(), picture.height(), QImage::Format_RGB888);
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint8_t* from = picture.row(y);
        uchar* to = image.scanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            to[x * 3] = from[x * 3 + 2];
            to[x * 3 + 1] = from[x * 3 + 1];
            to[x * 3 + 2] = from[x * 3];
        }
    }
    return image;
}

// The list's own keys: Enter acts and Escape closes on release, Up and Down
// refresh the details when released.
class SlotTable : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    // run() sets these callbacks. When one is empty its key does nothing, although Up and Down
    // still reach the base class.
    std::function<void()> onEnter, onEscape, onMoved;

protected:
    // Enter and Escape stop here without calling the base handler. Up and Down have already moved
    // the current row on the press, so onMoved reads the new row.
    void keyReleaseEvent(QKeyEvent* event) override {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (onEnter) onEnter();
            return;
        case Qt::Key_Escape:
            if (onEscape) onEscape();
            return;
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (onMoved) onMoved();
            break;
        default:
            break;
        }
        QTableWidget::keyReleaseEvent(event);
    }
    // A key press that skips the base handler stays accepted and does not propagate, so the
    // dialog's default-button handling never sees Enter and a single stroke acts only once, on
    // release.
    void keyPressEvent(QKeyEvent* event) override {
        // Escape closes only on release, and only from the list.
        if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            return;
        QTableWidget::keyPressEvent(event);
    }
};

// Escape in the comment box does nothing.
class QuietDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    // QDialog would reject on Escape. Swallowing it here means Escape from the comment box leaves
    // the dialog open.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) return;
        QDialog::keyPressEvent(event);
    }
};

void printList(SaveListModel& model) {
    std::cerr << "veskar: dialog " << cp932ToUtf8(model.actionText()) << ": closed at once (no screen)\n";
}

} // namespace

void QtSaveListDialog::run(SaveListModel& model) {
    // Without a screen, only the action text is logged and the model is left untouched.
    if (!show_) {
        printList(model);
        return;
    }
    // The dialog lives on the stack; every widget below is created with it as parent and is
    // destroyed with it.
    QuietDialog dialog(parent_);
    const QString action = fromCp932(model.actionText());
    dialog.setWindowTitle(action);
    // The children are placed at absolute pixel positions, so the dialog's size is fixed to keep
    // that layout intact.
    dialog.setFixedSize(660, 410);
    QFont font(QString::fromUtf8("ＭＳ Ｐゴシック"));
    font.setPixelSize(12);
    dialog.setFont(font);

    auto* label = new QLabel(action, &dialog);
    label->move(8, 8);
    auto* table = new SlotTable(&dialog);
    table->setGeometry(8, 24, 465, 313);
    table->setColumnCount(4);
    table->setHorizontalHeaderLabels({QString::fromUtf8("スロット"), QString::fromUtf8("更新日時"),
                                      QString::fromUtf8("詳細"), QString::fromUtf8("ユーザーコメント")});
    table->setColumnWidth(0, 50);
    table->setColumnWidth(1, 120);
    table->setColumnWidth(2, 150);
    table->setColumnWidth(3, 120);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(18);
    table->setWordWrap(false);
    table->setShowGrid(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setSectionsClickable(true);
    table->setAccessibleName(action + QString::fromUtf8(" スロット一覧"));
    // The comment, delete and action buttons take no focus. Tab therefore cycles only through the
    // comment box, the close button and the table, in the order set by setTabOrder below.
    auto* commentButton = new QPushButton(QString::fromUtf8("コメント登録(最大全角15文字)"), &dialog);
    commentButton->setGeometry(8, 344, 177, 25);
    commentButton->setFocusPolicy(Qt::NoFocus);
    auto* edit = new QLineEdit(&dialog);
    edit->setGeometry(8, 376, 177, 20);
    edit->setAccessibleName(QString::fromUtf8("ユーザーコメント"));
    auto* deleteButton = new QPushButton(QString::fromUtf8("削除"), &dialog);
    deleteButton->setGeometry(192, 368, 65, 25);
    deleteButton->setFocusPolicy(Qt::NoFocus);
    auto* closeButton = new QPushButton(QString::fromUtf8("閉じる"), &dialog);
    closeButton->setGeometry(288, 352, 75, 41);
    auto* actionButton = new QPushButton(action, &dialog);
    actionButton->setGeometry(384, 352, 91, 41);
    actionButton->setFocusPolicy(Qt::NoFocus);
    auto* thumbnail = new QLabel(&dialog);
    thumbnail->setGeometry(488, 24, 160, 120);
    thumbnail->setFrameShape(QFrame::Box);
    nameButtonsByText(dialog);
    QWidget::setTabOrder(edit, closeButton);
    QWidget::setTabOrder(closeButton, table);

    // Rebuilds every row from model.rows(), with slot, date, title and comment in columns 0 to 3.
    // The table takes ownership of the new items; this also runs after a header sort.
    const auto fill = [&] {
        const auto& rows = model.rows();
        table->setRowCount(static_cast<int>(rows.size()));
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            const auto& row = rows[static_cast<std::size_t>(r)];
            const std::string* texts[] = {&row.slot, &row.date, &row.title, &row.comment};
            for (int c = 0; c < 4; ++c)
                table->setItem(r, c, new QTableWidgetItem(fromCp932(*texts[c])));
        }
    };
    // Does nothing when no row is current. An empty thumbnail clears the label instead of showing
    // a stale picture.
    const auto showDetails = [&] {
        const int row = table->currentRow();
        if (row < 0) return;
        model.select(row);
        edit->setText(fromCp932(model.commentText()));
        commentButton->setEnabled(model.commentEnabled());
        const Picture& small = model.thumbnail();
        thumbnail->setPixmap(small.empty() ? QPixmap() : QPixmap::fromImage(imageOf(small)));
    };
    // Hiding a modal dialog ends its exec(): an action that keeps the list
    // open (a question answered no, an empty slot to load) runs it again.
    bool reopen = false;
    const auto act = [&] {
        // The disabled action button guards against re-entry: a double click or Enter that arrives
        // while model.act runs with the dialog hidden returns here.
        if (table->currentRow() < 0 || !actionButton->isEnabled()) return;
        model.select(table->currentRow());
        actionButton->setEnabled(false);
        dialog.hide(); // the game screen shows the notice, or asks first
        // A true result accepts the dialog and ends the loop; false marks it for reopening.
        const bool close = model.act(toCp932(edit->text()));
        actionButton->setEnabled(true);
        if (close)
            dialog.accept();
        else
            reopen = true;
    };

    // The initial row and its details are shown before the handlers are connected. Giving the
    // table focus lets arrow keys and Enter reach SlotTable at once.
    fill();
    table->setCurrentCell(model.initialRow(), 0);
    showDetails();
    table->setFocus();

    QObject::connect(table, &QTableWidget::cellClicked, &dialog, [&] { showDetails(); });
    QObject::connect(table, &QTableWidget::cellDoubleClicked, &dialog, [&] { act(); });
    table->onEnter = act;
    table->onEscape = [&] { dialog.reject(); };
    table->onMoved = showDetails;
    QObject::connect(actionButton, &QPushButton::clicked, &dialog, [&] { act(); });
    QObject::connect(closeButton, &QPushButton::clicked, &dialog, [&] { dialog.reject(); });
    // The comment box and column 3 both take the text the model returns, not the typed text, so
    // the table shows what the model kept.
    QObject::connect(commentButton, &QPushButton::clicked, &dialog, [&] {
        const int row = table->currentRow();
        if (row < 0) return;
        model.select(row);
        edit->setText(fromCp932(model.registerComment(toCp932(edit->text()))));
        table->item(row, 3)->setText(edit->text());
    });
    QObject::connect(deleteButton, &QPushButton::clicked, &dialog, [&] {
        const int row = table->currentRow();
        if (row < 0) return;
        model.select(row);
        // A used slot is asked about on the game screen's band.
        if (model.rows()[static_cast<std::size_t>(row)].date != sjisText(" 未登録")) {
            // Deleting a used slot asks on the game screen, so the dialog hides and reopens
            // afterwards. An unused slot is deleted with the dialog still shown.
            dialog.hide();
            reopen = true;
        }
        model.deleteSelected();
        // The same row index is read back for the date, title and comment; the slot column is left
        // as it is.
        const auto& r = model.rows()[static_cast<std::size_t>(row)];
        table->item(row, 1)->setText(fromCp932(r.date));
        table->item(row, 2)->setText(fromCp932(r.title));
        table->item(row, 3)->setText(fromCp932(r.comment));
    });
    QObject::connect(table->horizontalHeader(), &QHeaderView::sectionClicked, &dialog, [&](int column) {
        // The model reorders its rows and fill() redraws every row.
        model.sortBy(column);
        fill();
    });

    // Centred on the main window, kept on the screen.
    if (parent_) {
        // For example, a main window of 800 by 600 at (100, 100) puts this 660 by 410 dialog at
        // (170, 195). The position is then clamped so the dialog stays inside the screen's
        // available area.
        const QRect main = parent_->frameGeometry();
        QPoint at(main.x() + (main.width() - dialog.width()) / 2,
                  main.y() + (main.height() - dialog.height()) / 2);
        if (const QScreen* screen = parent_->screen()) {
            const QRect area = screen->availableGeometry();
            at.setX(std::max(area.left(), std::min(at.x(), area.right() - dialog.width())));
            at.setY(std::max(area.top(), std::min(at.y(), area.bottom() - dialog.height())));
        }
        dialog.move(at);
    }
    // A zero-delay timer fires once the first exec() loop is running. Using the dialog as its
    // context drops the call if the dialog is gone first.
    if (whileOpen) QTimer::singleShot(0, &dialog, [&] { whileOpen(dialog); });
    // Each pass clears `reopen`. The loop ends when nothing asked to reopen or when an action
    // accepted the dialog.
    do {
        reopen = false;
        dialog.exec();
    } while (reopen && dialog.result() != QDialog::Accepted);
}

} // namespace veskar
