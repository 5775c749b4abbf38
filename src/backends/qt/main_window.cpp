/*
 * Builds the main window: a strip of four tool buttons across the top, the game view below it and
 * a hidden movie panel given the same rectangle as the view, all placed by layoutChildren on
 * construction, on every resize and on each full-screen change. Keys are turned into engine key
 * codes for the onKey callbacks, except Alt+Return and Alt+V, which the window handles itself.
 * enterFullScreen records the windowed geometry only when leaving the windowed layout, so
 * leaveFullScreen can put the window back. A close asks onCloseQuery first and reports onClosed
 * once; after that, closes are accepted without asking.
 */
#include "backends/qt/main_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QToolButton>
#include <algorithm>

#include "backends/qt/game_view.h"
#include "backends/qt/key_map.h"
#include "backends/qt/view_fit.h"

namespace veskar {

namespace {
// 624 is the 600-pixel game height plus kViewTop, so at the default size the view below the strip
// is 624 - 24 = 600 pixels tall.
constexpr int kClientWidth = 800;
constexpr int kClientHeight = 624;
// layoutChildren keeps the strip at least one pixel wider than the window, so its right edge
// always lies outside it.
constexpr int kStripWidth = 801;
constexpr int kStripHeight = 21;
constexpr int kViewTop = 24;

struct ToolButtonPlace {
    const char* caption;
    const char* name;
    int x;
    int width;
};
constexpr std::array<ToolButtonPlace, 4> kToolButtons{{
    {"終了", "toolQuit", 0, 81},
    {"読込", "toolLoad", 80, 57},
    {"記録", "toolSave", 144, 57},
    {"設定", "toolConfig", 208, 49},
}};
} // namespace

MainWindow::MainWindow() {
    setObjectName("Form1");
    setFocusPolicy(Qt::StrongFocus);
    // A quarter of the client size: 200 x 156.
    setMinimumSize(kClientWidth / 4, kClientHeight / 4);

    strip_ = new QWidget(this);
    strip_->setObjectName("Panel1");
    strip_->setAutoFillBackground(true);
    // Same order as kToolButtons.
    const std::array<std::function<void()>*, 4> actions{&onQuit, &onLoad, &onSave, &onConfig};
    for (std::size_t i = 0; i < kToolButtons.size(); ++i) {
        auto* button = new QToolButton(strip_);
        button->setObjectName(kToolButtons[i].name);
        button->setText(QString::fromUtf8(kToolButtons[i].caption));
        button->setAutoRaise(true);          // flat until the pointer is over it
        button->setFocusPolicy(Qt::NoFocus); // keys stay with the game
        button->setGeometry(kToolButtons[i].x, 0, kToolButtons[i].width, kStripHeight);
        button->setAccessibleName(button->text());
        button->installEventFilter(this); // self-voicing names the button the pointer reaches
        // The lambda keeps a pointer to the member, not a copy, so a callback assigned after
        // construction is the one called; an unset callback makes the click do nothing.
        std::function<void()>* action = actions[i];
        connect(button, &QToolButton::clicked, this, [action] {
            if (*action) (*action)();
        });
        buttons_[i] = button;
    }

    view_ = new GameView(this);

    // Created after the view, the panel stacks above it where both share a rectangle.
    moviePanel_ = new QWidget(this);
    moviePanel_->setObjectName("Panel2");
    moviePanel_->hide();

    // A resize of a window not yet shown may not arrive as an event until it is shown, so the
    // children are placed here directly.
    resize(kClientWidth, kClientHeight);
    layoutChildren();
}

void MainWindow::layoutChildren() {
    // The strip is hidden in both full-screen modes; showStripInFullScreen can show it again until
    // the next layout.
    const bool stripShown = fullScreenMode_ == 0;
    strip_->setVisible(stripShown);
    strip_->setGeometry(0, 0, std::max(kStripWidth, width() + 1), kStripHeight);
    const int top = stripShown ? kViewTop : 0;
    // Clamped to zero height when the window is shorter than the strip; at 800 x 624 windowed this
    // gives 0, 24, 800 x 600.
    const QRect area(0, top, width(), std::max(0, height() - top));
    view_->setGeometry(area);
    moviePanel_->setGeometry(area);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && onActiveChanged) onActiveChanged(isActiveWindow());
    QWidget::changeEvent(event);
}

void MainWindow::resizeEvent(QResizeEvent*) { layoutChildren(); }

// Only modes 1 and 2 are accepted; anything else returns false and changes nothing.
bool MainWindow::enterFullScreen(int mode) {
    if (mode != 1 && mode != 2) return false;
    const bool wasVisible = isVisible();
    // Saved only from the windowed layout, so going from mode 1 to mode 2 keeps the original
    // bordered geometry.
    if (fullScreenMode_ == 0) windowedGeometry_ = geometry();
    fullScreenMode_ = mode;
    // Changing the flags hides a shown window; it is shown again below.
    setWindowFlag(Qt::FramelessWindowHint, true);
    // With no screen known, mode 1 keeps its geometry and mode 2 falls back to the origin.
    QScreen* where = screen();
    if (mode == 1) {
        // The geometry too: without a window manager the state alone does nothing.
        if (where) setGeometry(where->geometry());
        setWindowState(windowState() | Qt::WindowFullScreen);
    } else {
        // Cleared in case the window comes from mode 1.
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        const QPoint corner = where ? where->geometry().topLeft() : QPoint(0, 0);
        setGeometry(QRect(corner, QSize(kGameWidth, kGameHeight)));
    }
    layoutChildren();
    if (wasVisible) show();
    return true;
}

void MainWindow::leaveFullScreen() {
    if (fullScreenMode_ == 0) return;
    const bool wasVisible = isVisible();
    fullScreenMode_ = 0;
    setWindowFlag(Qt::FramelessWindowHint, false);
    setWindowState(windowState() & ~Qt::WindowFullScreen);
    // The geometry saved by the first enterFullScreen since the window was last windowed.
    setGeometry(windowedGeometry_);
    layoutChildren();
    if (wasVisible) show();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closed_) {
        event->accept();
        return;
    }
    // An unset query lets the window close.
    if (onCloseQuery && !onCloseQuery()) {
        event->ignore();
        return;
    }
    closed_ = true;
    event->accept();
    if (onClosed) onClosed();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only the tool buttons install this filter; the event still goes on to them.
    if (event->type() == QEvent::Enter && onToolButtonReached)
        if (auto* button = qobject_cast<QAbstractButton*>(watched)) onToolButtonReached(button->text());
    return QWidget::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Alt+Return is the window's own: full screen and back, never a key of the game.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & Qt::AltModifier)) {
        if (!event->isAutoRepeat() && onToggleFullScreen) onToggleFullScreen();
        return;
    }
    // Alt+V is the window's too: V alone stays the game's voice replay.
    if (event->key() == Qt::Key_V && (event->modifiers() & Qt::AltModifier)) {
        if (!event->isAutoRepeat() && onToggleSelfVoicing) onToggleSelfVoicing();
        return;
    }
    // Keys with no engine code (0) go to the default handling.
    const int key = windowsKeyCode(event->key(), event->modifiers());
    if (key == 0) return QWidget::keyPressEvent(event);
    // Held keys repeat their key-down only, as the engine's games expect.
    if (onKeyDown) onKeyDown(key);
    const QString text = event->text();
    // Only a single ASCII character reaches onKeyPress, after the key-down: typing a gives
    // onKeyDown with its code, then onKeyPress(97).
    if (text.size() == 1 && text[0].unicode() < 0x7F && onKeyPress) onKeyPress(text[0].unicode());
}

void MainWindow::showStripInFullScreen(bool shown) {
    if (fullScreenMode_ == 0) return;
    strip_->setVisible(shown);
    // Raised because it overlaps the top of the view.
    if (shown) strip_->raise();
}

void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    const int key = windowsKeyCode(event->key(), event->modifiers());
    if (key == 0) return QWidget::keyReleaseEvent(event);
    // Repeated presses pass through as key-downs, so a held key gives many key-downs and one
    // key-up.
    if (event->isAutoRepeat()) return;
    if (onKeyUp) onKeyUp(key);
}

} // namespace veskar
