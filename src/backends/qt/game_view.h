#pragma once
// The game screen ("PB"): shows the 800 x 600 window picture scaled to the
// widget, and reports mouse input in game coordinates.
//
// A present converts the changed rectangle of the 24-bit window picture
// straight into the surface Qt shows (the window's backing store), one pass
// and no copy in between. A cross-fade is blended row by row straight into
// that surface too; the picture itself is blended only when someone asks
// for it. Where that surface is not at hand (a scaled view,
// a grab into a pixmap) a 32-bit copy of the picture, brought up to date only
// then, is drawn instead. The engine's paint handler runs only when the
// system asks for the view to be drawn anew (shown, resized), never for a
// present.

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/picture.h"
#include "graphics/window_mirror.h"
#include "platform/host.h"
#include "shell/engine.h"

namespace veskar {

class GameView : public QWidget {
public:
    explicit GameView(QWidget* parent = nullptr);

    // What the engine draws into: the view's canvas.
    Picture& picture();
    // Paints that wrote straight into the backing store (for measurements).
    long long directPaints() const { return directPaints_; }
    // A rectangle of the picture changed: show it.
    void present(const Rect& changed);
    // Shows a whole frame drawn elsewhere; the picture becomes it.
    void showFrame(const Picture& frame);
    // Shows the cross-fade of two frames of the picture's size (see
    // Host::showCrossFade); false when this view cannot blend them itself.
    // Both must stay unchanged until the next present, frame or picture().
    bool showCrossFade(const Picture& a, const Picture& b, int weight);
    // Where the picture is drawn inside the view.
    QRect targetRect() const;

    // The system asks for the view to be drawn anew: the engine's paint
    // handler, run before the picture is drawn.
    std::function<void()> onPaint;
    std::function<void(MouseButton, Point)> onMouseDown, onMouseUp;
    std::function<void(Point)> onMouseMove;
    std::function<void()> onMouseLeave;
    std::function<void(int delta, Point)> onWheel;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The part of the view that shows a rectangle of the picture.
    QRect viewRect(const Rect& r) const;
    Rect clipToPicture(const Rect& r) const;
    // Converts the parts of `region` (in view coordinates, inside `target`,
    // one to one) into the backing store, when the painter draws into it.
    bool paintDirect(QPainter& painter, const QRegion& region, const QRect& target);
    // The 32-bit copy catches up with what was presented since it was last drawn.
    void syncMirror();
    // Marks a rectangle of what the view shows as changed.
    void showChanged(const Rect& changed);
    // A cross-fade shown but not yet blended into the picture is blended now.
    void settleFade();

    // The cross-fade the view shows, while the picture has not been blended.
    struct PendingFade {
        const Picture* a;
        const Picture* b;
        int weight;
    };

    WindowMirror mirror_{800, 600};
    QImage image_;        // over mirror_'s pixels, no copy; made when first drawn
    QRegion mirrorStale_; // presented since the 32-bit copy was last brought up to date
    std::optional<PendingFade> fade_;
    std::vector<std::uint8_t> fadeRow_; // one blended row on its way to the surface
    long long directPaints_ = 0;
    bool painting_ = false;
    bool systemPaint_ = true; // the next paint is the system's, not a present's
    // Buttons pressed over the picture: their release is delivered wherever it happens.
    Qt::MouseButtons pressedInside_;
};

} // namespace veskar
