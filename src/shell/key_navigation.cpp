#include "shell/key_navigation.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

#include "platform/keys.h"

namespace veskar {

namespace {
bool contains(const Rect& r, Point p) {
    return r.x <= p.x && p.x < r.x + r.width && r.y <= p.y && p.y < r.y + r.height;
}
} // namespace

Point centreOf(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

std::optional<std::size_t> targetForArrow(std::span<const Rect> targets, Point pointer, int key) {
    if (targets.empty() || key < keys::Left || key > keys::Down) return std::nullopt;
    std::optional<std::size_t> current;
    for (std::size_t i = 0; i < targets.size() && !current; ++i)
        if (contains(targets[i], pointer)) current = i;
    if (!current) return 0;

    const Point from = centreOf(targets[*current]);
    const bool horizontal = key == keys::Left || key == keys::Right;
    const int sign = key == keys::Right || key == keys::Down ? 1 : -1;
    // Distance along the arrow and across it; across counts double, so that a
    // neighbour in the same row or column wins over a nearer one beside it.
    auto along = [&](Point p) {
        return static_cast<std::int64_t>(sign) * (horizontal ? p.x - from.x : p.y - from.y);
    };
    auto across = [&](Point p) {
        return static_cast<std::int64_t>(std::abs(horizontal ? p.y - from.y : p.x - from.x));
    };

    std::optional<std::size_t> best, wrap;
    std::int64_t bestScore = std::numeric_limits<std::int64_t>::max();
    std::int64_t wrapScore = bestScore;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (i == *current) continue;
        const Point p = centreOf(targets[i]);
        const std::int64_t a = along(p), c = across(p);
        if (a > 0) {
            if (a + 2 * c < bestScore) bestScore = a + 2 * c, best = i;
        } else if (a < 0 || c > 0) {
            // Round to the far side: the one farthest back, nearest the row.
            if (a + 2 * c < wrapScore) wrapScore = a + 2 * c, wrap = i;
        }
    }
    if (best) return best;
    if (wrap) return wrap;
    return current;
}

} // namespace veskar
