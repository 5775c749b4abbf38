/*
 * Maps between view coordinates and the fixed-size game picture with integer arithmetic.
 * fitGameRect gives the target rectangle that the point functions take, and positions go back and
 * forth through that same rectangle.
 */
#include "backends/qt/view_fit.h"

#include <algorithm>
#include <cmath>

namespace veskar {

QRect fitGameRect(QSize view) {
    if (view.width() <= 0 || view.height() <= 0) return {};
    // Compare the two scales exactly with integers: w / 800 against h / 600.
    int width = view.width();
    int height = view.height();
    // Example: a 1000 x 600 view gives 600000 > 480000, so the width shrinks to 800 and the
    // rectangle is (100, 0, 800, 600); integer division rounds the shrunk side down.
    if (static_cast<long long>(width) * kGameHeight > static_cast<long long>(height) * kGameWidth)
        width = static_cast<int>(static_cast<long long>(height) * kGameWidth / kGameHeight);
    else
        height = static_cast<int>(static_cast<long long>(width) * kGameHeight / kGameWidth);
    return {(view.width() - width) / 2, (view.height() - height) / 2, width, height};
}

bool isWholeMultiple(QRect target, double devicePixelRatio) {
    const double w = target.width() * devicePixelRatio;
    const double h = target.height() * devicePixelRatio;
    const double k = w / kGameWidth;
    // 1600 x 1200 at ratio 1 gives k = 2 and passes; 800 x 600 at ratio 1.5 gives k = 1.5 and
    // fails.
    return k >= 1.0 && k == std::floor(k) && h == k * kGameHeight;
}

namespace {
int scaleBack(int offset, int targetSize, int gameSize) {
    // floor(offset * gameSize / targetSize) for offsets that may be negative
    const long long num = static_cast<long long>(offset) * gameSize;
    long long q = num / targetSize;
    // Integer division truncates toward zero; this step turns it into floor. Example: offset -1 on
    // a 1600-wide target gives -800 / 1600 = 0, stepped to -1, which the caller's clamp pulls to
    // 0.
    if (num % targetSize != 0 && num < 0) --q;
    return static_cast<int>(q);
}
} // namespace

Point toGamePointClamped(QPoint viewPos, QRect target) {
    // An empty rectangle would divide by zero in scaleBack.
    if (target.isEmpty()) return {0, 0};
    const int x = scaleBack(viewPos.x() - target.x(), target.width(), kGameWidth);
    const int y = scaleBack(viewPos.y() - target.y(), target.height(), kGameHeight);
    return {std::clamp(x, 0, kGameWidth - 1), std::clamp(y, 0, kGameHeight - 1)};
}

QPoint fromGamePoint(Point gamePos, QRect target) {
    const auto to = [](int v, int targetSize, int gameSize) {
        // The first view pixel that shows game pixel v: ceil(v * targetSize / gameSize).
        const long long num = static_cast<long long>(v) * targetSize;
        return static_cast<int>((num + gameSize - 1) / gameSize);
    };
    // Points outside the picture are first pulled onto its edge pixels.
    const int x = std::clamp(gamePos.x, 0, kGameWidth - 1);
    const int y = std::clamp(gamePos.y, 0, kGameHeight - 1);
    return {target.x() + to(x, target.width(), kGameWidth), target.y() + to(y, target.height(), kGameHeight)};
}

std::optional<Point> toGamePoint(QPoint viewPos, QRect target) {
    // contains leaves out points on or past the right and bottom edges.
    if (!target.contains(viewPos)) return std::nullopt;
    return toGamePointClamped(viewPos, target);
}

} // namespace veskar
