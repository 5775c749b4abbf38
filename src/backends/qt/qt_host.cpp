/*
 * Implements the engine's Host interface for the Qt desktop by forwarding drawing, window
 * geometry, full screen, cursor and tool strip calls to MainWindow and its GameView. Every message
 * box goes through ask(), which takes its answer from a test answerer, from a stderr log on
 * screenless platforms, or from a real QMessageBox, and then forces that answer into the set the
 * requested buttons allow. Engine strings arrive as CP932 and are converted to Unicode before they
 * reach Qt. Close requests are queued so they run only after the engine's handler has returned.
 */
#include "backends/qt/qt_host.h"

#include <QAbstractButton>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <iostream>

#include "backends/qt/accessible_names.h"
#include "backends/qt/engine_driver.h"
#include "backends/qt/game_view.h"
#include "backends/qt/main_window.h"
#include "backends/qt/slot_name_dialog.h"
#include "backends/qt/view_fit.h"
#include "core/sjis.h"

namespace veskar {

namespace {

// QString::fromStdString reads UTF-8, so the CP932 bytes from the engine are converted to UTF-8
// first.
QString fromCp932(const std::string& bytes) { return QString::fromStdString(cp932ToUtf8(bytes)); }

// True only when `answer` is one of the buttons that `buttons` shows: for example, Cancel counts
// for OkCancel but not for YesNo. The return after the switch covers an enum value that no case
// handles.
bool offers(MessageButtons buttons, MessageAnswer answer) {
    switch (buttons) {
    case MessageButtons::Ok:
        return answer == MessageAnswer::Ok;
    case MessageButtons::OkCancel:
        return answer == MessageAnswer::Ok || answer == MessageAnswer::Cancel;
    case MessageButtons::YesNo:
        return answer == MessageAnswer::Yes || answer == MessageAnswer::No;
    }
    return false;
}

// The fallback answer is Yes for a Yes/No box and Ok for Ok and OkCancel. It is used on screenless
// platforms and whenever an answer is not among the offered buttons.
MessageAnswer firstButton(MessageButtons buttons) {
    return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

// Gives a readable answer for the stderr log; any value outside the enum prints "?".
const char* answerName(MessageAnswer a) {
    switch (a) {
    case MessageAnswer::Ok:
        return "OK";
    case MessageAnswer::Cancel:
        return "Cancel";
    case MessageAnswer::Yes:
        return "Yes";
    case MessageAnswer::No:
        return "No";
    }
    return "?";
}

// Qt's offscreen and minimal platform plugins have no display to show a dialog on, so callers log
// and answer instead of calling exec(). The settings dialogs use the same check.
bool platformHasNoScreen() {
    const QString name = QGuiApplication::platformName();
    return name == "offscreen" || name == "minimal";
}

} // namespace

// For the two-button sets, Ok or Yes becomes the default button so that Enter picks the same
// answer firstButton() gives. nameButtonsByText runs last because QMessageBox creates its buttons
// in setStandardButtons.
void setUpMessageBox(QMessageBox& box, const MessageBoxRequest& request) {
    box.setWindowTitle(request.caption);
    box.setText(request.text);
    switch (request.icon) {
    case MessageIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    switch (request.buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    }
    nameButtonsByText(box);
}

namespace {

// Runs the box modally and maps QMessageBox's standard button code back to an engine answer; any
// other code falls to the refusal case below.
MessageAnswer showMessageBox(QWidget* parent, const MessageBoxRequest& request) {
    QMessageBox box(parent);
    setUpMessageBox(box, request);
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    default:
        // Closed with Escape or the title bar: the box's way of saying no.
        return request.buttons == MessageButtons::Ok      ? MessageAnswer::Ok
               : request.buttons == MessageButtons::YesNo ? MessageAnswer::No
                                                          : MessageAnswer::Cancel;
    }
}

} // namespace

// The save list only shows itself when the platform has a screen; otherwise its run() logs and
// returns at once.
QtHost::QtHost(MainWindow& window, MessageBoxAnswerer answerer)
    : window_(window), answerer_(std::move(answerer)), saveList_(&window, !platformHasNoScreen()) {}

Picture& QtHost::windowPicture() { return window_.gameView().picture(); }

void QtHost::present(const Rect& changed) { window_.gameView().present(changed); }

void QtHost::showFrame(const Picture& frame) { window_.gameView().showFrame(frame); }

bool QtHost::showCrossFade(const Picture& a, const Picture& b, int weight) {
    return window_.gameView().showCrossFade(a, b, weight);
}

// Before attach() there is no EngineDriver, so Qt's own event pump is used instead.
void QtHost::processMessages() {
    if (driver_)
        driver_->processMessages();
    else
        QCoreApplication::processEvents();
}

// The sources are tried in order: the injected answerer, then screenless logging with the first
// button, then a real box. The box is parented to the main window only while that window is
// visible.
MessageAnswer QtHost::ask(const MessageBoxRequest& request) {
    MessageAnswer answer;
    if (answerer_) {
        answer = answerer_(request);
    } else if (platformHasNoScreen()) {
        answer = firstButton(request.buttons);
        std::cerr << "veskar: message box [" << request.caption.toStdString() << "] "
                  << request.text.toStdString() << " -> " << answerName(answer) << '\n';
    } else {
        answer = showMessageBox(window_.isVisible() ? &window_ : nullptr, request);
    }
    // An answer outside the requested buttons is replaced by the first button. For example, a test
    // answerer that returns Yes for an OkCancel box yields Ok.
    return offers(request.buttons, answer) ? answer : firstButton(request.buttons);
}

MessageAnswer QtHost::messageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                                 MessageButtons buttons) {
    // The announcement is narrated from the raw CP932 text before the box opens.
    narrateAnnouncement(text);
    return ask({fromCp932(text), fromCp932(caption), icon, buttons});
}

// The message is UTF-8 or ASCII rather than CP932, so it skips fromCp932. The window's current
// title serves as the caption.
void QtHost::showError(const std::string& message) {
    std::cerr << "veskar: " << message << '\n';
    ask({QString::fromStdString(message), window_.windowTitle(), MessageIcon::Error, MessageButtons::Ok});
}

void QtHost::requestClose() {
    // The engine asks from inside its own handlers; the close runs once they
    // have returned, through the same query as the close button.
    if (closePosted_ || window_.isClosed()) return;
    // The flag keeps repeated requests from posting a second close before the first queued call
    // has run.
    closePosted_ = true;
    // The queued lambda runs from the event loop once the engine's handler has returned; with
    // &window_ as its context object, Qt drops it if the window is destroyed first.
    QMetaObject::invokeMethod(
        &window_,
        [this] {
            // The flag is cleared before close(), so a close refused by the window's query still
            // lets a later request post again.
            closePosted_ = false;
            window_.close();
        },
        Qt::QueuedConnection);
}

void QtHost::setCaption(const std::string& title) {
    window_.setWindowTitle(fromCp932(title));
    // The language follows the raw CP932 title so that Qt's own texts switch along with the
    // game's.
    language_.followGameTitle(title);
}

Point QtHost::windowPosition() {
    const QPoint p = window_.pos();
    return {p.x(), p.y()};
}

void QtHost::setWindowPosition(Point topLeft) { window_.move(topLeft.x, topLeft.y); }

Point QtHost::windowSize() {
    // Frame geometry is used, so the size includes the title bar and borders.
    const QSize s = window_.frameGeometry().size();
    return {s.width(), s.height()};
}

Point QtHost::screenSize() {
    QScreen* screen = window_.screen();
    // Falls back to the primary screen when the window has none yet, and to 800 by 600 when Qt
    // reports no screen at all.
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return {800, 600};
    const QSize s = screen->geometry().size();
    return {s.width(), s.height()};
}

bool QtHost::enterFullScreen(int mode) { return window_.enterFullScreen(mode); }

void QtHost::leaveFullScreen() { window_.leaveFullScreen(); }

} // namespace veskar

namespace veskar {

std::optional<std::string> QtHost::editRecollectionSlotName(const std::string& name) {
    // With no screen the edit is cancelled, so the caller keeps the old name.
    if (platformHasNoScreen()) {
        std::cerr << "veskar: dialog [回想スロット] not shown: no screen; cancelled\n";
        return std::nullopt;
    }
    TForm6 dialog(QString::fromStdString(cp932ToUtf8(name)), window_.isVisible() ? &window_ : nullptr);
    // The dialog edits the name as UTF-8; only an accepted dialog goes on to convert the text back
    // to CP932.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // A character CP932 cannot hold leaves the name as it was.
    const auto text = utf8ToCp932(dialog.Edit1()->text().toStdString());
    return text ? *text : name;
}

MenuChoice QtHost::popupMenu(const std::vector<MenuItem>& items, MenuPlace place, Point at) {
    // The result pairs an index with a dismissed flag: the chosen item's index and false, or -1
    // and true for no screen, a dismissed menu or nothing chosen.
    if (platformHasNoScreen()) return {-1, true};
    QMenu menu(&window_);
    std::vector<QAction*> actions;
    // Actions are added in item order, so an index into `actions` is also an index into `items`.
    for (const MenuItem& item : items) {
        QAction* action = menu.addAction(fromCp932(item.caption));
        action->setEnabled(item.enabled);
        actions.push_back(action);
    }
    QPoint where;
    // Under the tool strip, `at.x` is a strip-local x and the menu opens at the strip's bottom
    // edge. Otherwise `at` is a game point, mapped through the view's target rectangle to the
    // screen.
    if (place == MenuPlace::UnderToolStrip) {
        QWidget& strip = window_.toolStrip();
        where = strip.mapToGlobal(QPoint(at.x, strip.height()));
    } else {
        GameView& view = window_.gameView();
        where = view.mapToGlobal(fromGamePoint(at, view.targetRect()));
    }
    // Self-voicing names each item as the pointer or the keys reach it.
    QObject::connect(&menu, &QMenu::hovered, &menu, [&](QAction* action) {
        // This maps the hovered action back to its item by searching. The references the lambda
        // captures outlive it, because menu.exec() blocks until the menu is gone.
        for (std::size_t i = 0; i < actions.size(); ++i)
            if (actions[i] == action) narrateItem(items[i].caption);
    });
    QAction* chosen = menu.exec(where);
    // The game keeps the keyboard after the menu has gone.
    window_.activateWindow();
    window_.setFocus();
    // A dismissed menu returns a null action, which matches no entry and falls through to -1.
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (actions[i] == chosen) return {static_cast<int>(i), false};
    return {-1, true};
}

void QtHost::setToolStrip(const ToolStripState& state) {
    window_.toolStrip().setEnabled(state.strip);
    const auto& buttons = window_.toolButtons();
    const bool enabled[] = {state.quit, state.load, state.save, state.config};
    // The i-th tool button takes the i-th flag of quit, load, save and config. The strip flag
    // above enables or disables the whole strip around them.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setEnabled(enabled[i]);
}

void QtHost::showToolStripInFullScreen(bool shown) { window_.showStripInFullScreen(shown); }

void QtHost::setCursorPosition(Point gamePoint) {
    GameView& view = window_.gameView();
    // The game point is scaled into the view through its target rectangle, then turned into global
    // coordinates for QCursor.
    QCursor::setPos(view.mapToGlobal(fromGamePoint(gamePoint, view.targetRect())));
}

void QtHost::setCursorShape(int shape) {
    // Games name Qt's standard shapes by number; any other number is the arrow.
    const bool standard = shape > 0 && shape <= Qt::LastCursor && shape != Qt::BlankCursor;
    window_.gameView().setCursor(standard ? static_cast<Qt::CursorShape>(shape) : Qt::ArrowCursor);
}

std::filesystem::path QtHost::userDataFolder() {
    // GenericDataLocation is the user's shared data folder, not a folder named after this
    // application.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
}

} // namespace veskar
