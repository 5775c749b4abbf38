/*
 * Moves a window, judged by its frame including decorations, back into its screen's available
 * area. Right and bottom are pulled in first and left and top last, so a window larger than the
 * area keeps its top-left corner visible.
 */
#include "backends/qt/dialog_placement.h"

#include <QScreen>
#include <QWidget>

namespace veskar {

void keepInsideScreen(QWidget& w) {
    QScreen* screen = w.screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    QRect frame = w.frameGeometry();
    if (frame.right() > area.right()) frame.moveRight(area.right());
    if (frame.bottom() > area.bottom()) frame.moveBottom(area.bottom());
    if (frame.left() < area.left()) frame.moveLeft(area.left());
    if (frame.top() < area.top()) frame.moveTop(area.top());
    w.move(frame.topLeft());
}

} // namespace veskar
