/*
 * Maps configuration-screen area numbers to rectangles taken from the game definition, finds the
 * area under a pointer, and converts between volumes and positions on the four volume bars.
 * simpleAreaRect serves both drawing and hit-testing, and simpleAreaAt tries areas through it in a
 * fixed order. knobX and volumeAtPointer are linear maps over a bar's travel, its width less the
 * knob half-width. pointerForVolume inverts volumeAtPointer by binary search.
 */
#include "shell/simple_screen_layout.h"

#include <algorithm>
#include <cstdint>

namespace veskar {

namespace {
// Areas 1 to 10, 15 and 16 have a rectangle of their own in the definition. Volume bars and
// unknown numbers give null, so the caller computes a bar rectangle or returns an empty one.
const Rect4* namedRect(const GameDefinition& d, int area) {
    switch (area) {
    case kAreaWindowed:
        return &d.CFG_WM_WIN;
    case kAreaFullScreen:
        return &d.CFG_WM_FULL;
    case kAreaGraphicsNormal:
        return &d.CFG_GM_NORMAL;
    case kAreaGraphicsFast:
        return &d.CFG_GM_FAST;
    case kAreaTextTyped:
        return &d.CFG_TM_NORMAL;
    case kAreaTextAtOnce:
        return &d.CFG_TM_FAST;
    case kAreaStopUnread:
        return &d.CFG_MS_STOP;
    case kAreaSkipUnread:
        return &d.CFG_MS_NONE;
    case kAreaDialog:
        return &d.CFG_CLOSE;
    case kAreaClose:
        return &d.CFG_DETAIL;
    case kAreaVoiceTest:
        return &d.CFG_VOL_CVTEST;
    case kAreaDefaultVolumes:
        return &d.CFG_VOL_DEFAULT;
    default:
        return nullptr;
    }
}

// Definition numbers are bounded, but sums of two are done wide so that no
// value a game gives can overflow.
int clampedSum(int a, int b) {
    // The sum is done in 64 bits and then clamped, so INT32_MAX + 10 yields INT32_MAX instead of
    // wrapping.
    const std::int64_t s = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(s > INT32_MAX ? INT32_MAX : s < INT32_MIN ? INT32_MIN : s);
}

// The rectangle is half-open: a point on the right or bottom edge lies outside it.
bool contains(const Rect4& r, Point p) {
    return p.x >= r.v[0] && p.y >= r.v[1] && p.x < r.v[2] && p.y < r.v[3];
}
} // namespace

Rect4 simpleAreaRect(const GameDefinition& d, int area) {
    if (const Rect4* r = namedRect(d, area)) return *r;
    // Bars 11 to 14 index CFG_VOL[0] to CFG_VOL[3]. Example: a corner (100, 200) and CFG_VOL_BAR
    // (300, 16) give (100, 200, 400, 216).
    if (area >= kAreaVolumeBar1 && area < kAreaVolumeBar1 + 4) {
        const int* corner = d.CFG_VOL[area - kAreaVolumeBar1];
        return Rect4{{corner[0], corner[1], clampedSum(corner[0], d.CFG_VOL_BAR[0]),
                      clampedSum(corner[1], d.CFG_VOL_BAR[1])}};
    }
    return Rect4{};
}

int simpleAreaAt(const GameDefinition& d, Point p) {
    // Areas 15 and 16 are tried before the bars, and the first hit wins, so where a button
    // overlaps a bar the button is reported.
    static constexpr int kOrder[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 16, 11, 12, 13, 14};
    for (int area : kOrder)
        if (contains(simpleAreaRect(d, area), p)) return area;
    return kAreaNone;
}

// x = travel * (volume + 3000) / 3000 + bar left. With a 300-wide bar and a half-width of 20,
// travel is 280, so -1500 lands at left + 140 and 0 at left + 280. The volume is not clamped; only
// the result is kept within int.
int knobX(const GameDefinition& d, int knobHalfWidth, int bar, int volume) {
    const std::int64_t travel = static_cast<std::int64_t>(d.CFG_VOL_BAR[0]) - knobHalfWidth;
    const std::int64_t x =
        travel * (static_cast<std::int64_t>(volume) - kVolumeMin) / -kVolumeMin + d.CFG_VOL[bar - 1][0];
    return static_cast<int>(x > INT32_MAX ? INT32_MAX : x < INT32_MIN ? INT32_MIN : x);
}

// q is half the half-width, a quarter of the knob. With width 300 and half-width 20, q is 10 and
// travel 280. An offset of 150 gives (140 * 3000 / 280) - 3000 = -1500. Offsets up to 10 give
// -3000, and offsets from 290 on give 0.
int volumeAtPointer(const GameDefinition& d, int knobHalfWidth, int bar, int x) {
    const std::int64_t d0 = static_cast<std::int64_t>(x) - d.CFG_VOL[bar - 1][0];
    const std::int64_t q = knobHalfWidth / 2;
    const std::int64_t width = d.CFG_VOL_BAR[0];
    if (d0 <= q) return kVolumeMin;
    if (d0 >= width - q) return kVolumeMax;
    const std::int64_t travel = width - knobHalfWidth;
    // A bar no wider than the knob has no travel: its two ends only.
    if (travel <= 0) return kVolumeMin;
    const std::int64_t v = (d0 - q) * -kVolumeMin / travel + kVolumeMin;
    return static_cast<int>(v < kVolumeMin ? kVolumeMin : v > kVolumeMax ? kVolumeMax : v);
}

// The search range is the bar from its left edge to left + width, capped at INT32_MAX so each mid
// fits an int. It relies on volumeAtPointer never falling as x grows. With width 300 and
// half-width 20, asking for -1500 converges on offset 150. A volume no x reaches ends at the right
// end.
int pointerForVolume(const GameDefinition& d, int knobHalfWidth, int bar, int volume) {
    // The volume only grows along the bar: the first x that reaches it, by halving.
    std::int64_t low = d.CFG_VOL[bar - 1][0];
    std::int64_t high = std::min<std::int64_t>(low + std::max(0, d.CFG_VOL_BAR[0]), INT32_MAX);
    while (low < high) {
        const std::int64_t mid = low + (high - low) / 2;
        if (volumeAtPointer(d, knobHalfWidth, bar, static_cast<int>(mid)) >= volume)
            high = mid;
        else
            low = mid + 1;
    }
    return static_cast<int>(std::clamp<std::int64_t>(low, INT32_MIN, INT32_MAX));
}

} // namespace veskar
