#include "backends/qt/game_view.h"

#include <QBackingStore>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cstdint>
#include <optional>

#include "backends/qt/view_fit.h"
#include "graphics/kernels.h"
#include "graphics/present_kernels.h"

namespace veskar {

namespace {
std::optional<MouseButton> engineButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

} // namespace

GameView::GameView(QWidget* parent) : QWidget(parent) {
    setObjectName("PB");
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // Every pixel is painted: no background fill, no flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect GameView::viewRect(const Rect& r) const {
    const QRect target = targetRect();
    if (target.size() == QSize(mirror_.width(), mirror_.height()))
        return QRect(target.x() + r.x, target.y() + r.y, r.width, r.height);
    // Scaled: the covering rectangle, one pixel wider for the smoothing.
    const double sx = double(target.width()) / mirror_.width(),
                 sy = double(target.height()) / mirror_.height();
    const int x0 = target.x() + int(r.x * sx) - 1, y0 = target.y() + int(r.y * sy) - 1;
    const int x1 = target.x() + int((r.x + r.width) * sx + 0.999) + 1;
    const int y1 = target.y() + int((r.y + r.height) * sy + 0.999) + 1;
    return QRect(QPoint(x0, y0), QPoint(x1, y1)).intersected(target);
}

Picture& GameView::picture() {
    settleFade();
    return mirror_.picture();
}

void GameView::settleFade() {
    if (!fade_) return;
    const PendingFade fade = *fade_;
    fade_.reset();
    CrossFadeScreen(*fade.a, *fade.b, fade.weight, mirror_.picture());
}

bool GameView::showCrossFade(const Picture& a, const Picture& b, int weight) {
    const int width = mirror_.width(), height = mirror_.height();
    // Whole rows of whole groups, as the blend of whole screens covers them.
    if (a.width() != width || a.height() != height || b.width() != width || b.height() != height ||
        (width * 3) % 8 != 0)
        return false;
    // A scaled view draws from the 32-bit copy, which the picture feeds.
    if (targetRect().size() != QSize(width, height)) return false;
    fade_ = PendingFade{&a, &b, weight};
    showChanged({0, 0, width, height});
    return true;
}

void GameView::present(const Rect& changed) {
    settleFade();
    showChanged(changed);
}

void GameView::showChanged(const Rect& changed) {
    const Rect r = clipToPicture(changed);
    if (r.width <= 0 || r.height <= 0) return;
    mirrorStale_ += QRect(r.x, r.y, r.width, r.height);
    // The engine presents from inside its own paint handler too; that paint
    // draws the newest picture already.
    if (!painting_) update(viewRect(r));
}

void GameView::showFrame(const Picture& frame) {
    // The picture becomes the frame; the paint converts it from there. A
    // frame kept only by reference could change or go before the paint.
    const int width = std::min(frame.width(), mirror_.width()),
              height = std::min(frame.height(), mirror_.height());
    if (width <= 0 || height <= 0) return;
    // A frame over the whole picture replaces a fade not yet blended into it.
    if (width == mirror_.width() && height == mirror_.height())
        fade_.reset();
    else
        settleFade();
    mirror_.picture().copyFrom(frame, 0, 0, width, height, 0, 0);
    present({0, 0, width, height});
}

Rect GameView::clipToPicture(const Rect& r) const {
    const long long x0 = std::clamp<long long>(r.x, 0, mirror_.width());
    const long long y0 = std::clamp<long long>(r.y, 0, mirror_.height());
    const long long x1 =
        std::clamp<long long>(static_cast<long long>(r.x) + std::max(r.width, 0), 0, mirror_.width());
    const long long y1 =
        std::clamp<long long>(static_cast<long long>(r.y) + std::max(r.height, 0), 0, mirror_.height());
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(std::max(x1 - x0, 0LL)),
            static_cast<int>(std::max(y1 - y0, 0LL))};
}

void GameView::syncMirror() {
    settleFade();
    if (image_.isNull())
        image_ = QImage(reinterpret_cast<const uchar*>(mirror_.pixels()), mirror_.width(), mirror_.height(),
                        mirror_.width() * 4, QImage::Format_RGB32);
    for (const QRect& r : mirrorStale_)
        mirror_.present({r.x(), r.y(), r.width(), r.height()});
    mirrorStale_ = QRegion();
}

bool GameView::paintDirect(QPainter& painter, const QRegion& region, const QRect& target) {
    // Only a plain 32-bit image behind the painter, the window's own backing
    // store at one device pixel per pixel, is written directly; anything else
    // (a grab, a high-density screen, another format) goes through QPainter.
    QBackingStore* store = backingStore();
    QPaintEngine* engine = painter.paintEngine();
    if (store == nullptr || engine == nullptr || engine->paintDevice() != store->paintDevice()) return false;
    QPaintDevice* device = engine->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) return false;
    auto* surface = static_cast<QImage*>(device);
    // Shared pixels would be copied by the first write, away from the painter.
    if (!surface->isDetached()) return false;
    const QImage::Format format = surface->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return false;
    if (surface->devicePixelRatio() != 1.0) return false;
    const QTransform& toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxTranslate) return false;
    const QPoint offset(qRound(toDevice.dx()), qRound(toDevice.dy()));

    const Picture& picture = mirror_.picture();
    const auto& kernels = activePresentKernels();
    const int rowBytes = picture.width() * 3;
    if (fade_) fadeRow_.resize(static_cast<std::size_t>(rowBytes));
    for (const QRect& part : region.intersected(target)) {
        const QRect onSurface = part.translated(offset).intersected(surface->rect());
        const QRect source = onSurface.translated(-offset - target.topLeft());
        if (onSurface.isEmpty() || !QRect(0, 0, picture.width(), picture.height()).contains(source)) continue;
        for (int row = 0; row < onSurface.height(); ++row) {
            const int y = source.y() + row;
            const std::uint8_t* bgr = picture.row(y);
            if (fade_) {
                // The row is blended while it is still in the cache, and converted from there.
                CrossFadeRow(fade_->a->row(y), fade_->b->row(y), fade_->weight, rowBytes / 8,
                             fadeRow_.data());
                bgr = fadeRow_.data();
            }
            kernels.expand(bgr + source.x() * 3, source.width(),
                           reinterpret_cast<std::uint32_t*>(surface->scanLine(onSurface.y() + row)) +
                               onSurface.x());
        }
    }
    ++directPaints_;
    return true;
}

QRect GameView::targetRect() const { return fitGameRect(size()); }

void GameView::resizeEvent(QResizeEvent* event) {
    systemPaint_ = true;
    QWidget::resizeEvent(event);
}

void GameView::showEvent(QShowEvent* event) {
    systemPaint_ = true;
    QWidget::showEvent(event);
}

void GameView::paintEvent(QPaintEvent* event) {
    if (systemPaint_) {
        systemPaint_ = false;
        painting_ = true;
        if (onPaint) onPaint();
        painting_ = false;
        mirrorStale_ = QRegion(0, 0, mirror_.width(), mirror_.height());
    }

    QPainter painter(this);
    const QRect target = targetRect();
    // Black bars around the picture.
    const QRegion bars = QRegion(rect()).subtracted(QRegion(target)).intersected(event->region());
    for (const QRect& bar : bars)
        painter.fillRect(bar, Qt::black);
    if (target.isEmpty()) return;
    const bool oneToOne = target.size() == QSize(mirror_.width(), mirror_.height());
    if (oneToOne && paintDirect(painter, event->region(), target)) return;
    syncMirror();
    if (oneToOne) {
        // One to one: copy just what changed, no conversion (the screen's format).
        for (const QRect& part : event->region().intersected(target)) {
            const QRect source = part.translated(-target.topLeft());
            painter.drawImage(part.topLeft(), image_, source);
        }
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !isWholeMultiple(target, devicePixelRatioF()));
    painter.drawImage(target, image_);
}

void GameView::mousePressEvent(QMouseEvent* event) {
    const auto button = engineButton(event->button());
    const auto at = toGamePoint(event->position().toPoint(), targetRect());
    if (!button || !at) return; // a press on a bar is not a press on the game
    pressedInside_ |= event->button();
    if (onMouseDown) onMouseDown(*button, *at);
}

void GameView::mouseReleaseEvent(QMouseEvent* event) {
    const auto button = engineButton(event->button());
    if (!button || !(pressedInside_ & event->button())) return;
    pressedInside_ &= ~event->button();
    if (onMouseUp) onMouseUp(*button, toGamePointClamped(event->position().toPoint(), targetRect()));
}

void GameView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (auto at = toGamePoint(pos, targetRect())) {
        if (onMouseMove) onMouseMove(*at);
    } else if (pressedInside_ & event->buttons()) {
        if (onMouseMove) onMouseMove(toGamePointClamped(pos, targetRect()));
    }
}

void GameView::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta == 0) return;
    if (onWheel) onWheel(delta, toGamePointClamped(event->position().toPoint(), targetRect()));
}

} // namespace veskar

namespace veskar {

void GameView::leaveEvent(QEvent*) {
    if (onMouseLeave) onMouseLeave();
}

} // namespace veskar
