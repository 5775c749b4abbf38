/*
 * Doubles a W x H frame of 32-bit pixels to 2W x 2H. Even rows hold the source pixels at even
 * columns with averages between them. Odd rows average the even rows above and below, and the last
 * two columns and rows are copies. Both versions share prepare, which checks the frame and sizes
 * the output, and copyLastRows. DoubleFrame uses SSE2 where it is compiled in and otherwise calls
 * the reference, which it must match pixel for pixel.
 */
#include "graphics/double_frame.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veskar {

namespace {

// A frame under 2 x 2, or whose pixel count is not width x height, leaves `doubled` 0 x 0. The
// output is reallocated only when its size differs; every pixel is overwritten afterwards anyway.
bool prepare(const Picture32& frame, Picture32& doubled) {
    if (frame.width < 2 || frame.height < 2 ||
        frame.pixels.size() !=
            static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height)) {
        doubled.resize(0, 0);
        return false;
    }
    if (doubled.width != 2 * frame.width || doubled.height != 2 * frame.height)
        doubled.resize(2 * frame.width, 2 * frame.height);
    return true;
}

// Rows 2H-2 and 2H-1 copy 2H-4 and 2H-3. prepare ensures at least four rows.
void copyLastRows(Picture32& d) {
    const std::size_t bytes = static_cast<std::size_t>(d.width) * sizeof(std::uint32_t);
    std::memcpy(d.row(d.height - 2), d.row(d.height - 4), bytes);
    std::memcpy(d.row(d.height - 1), d.row(d.height - 3), bytes);
}

} // namespace

void DoubleFrameReference(const Picture32& frame, Picture32& doubled) {
    if (!prepare(frame, doubled)) return;
    const int w = frame.width, h = frame.height;
    for (int r = 0; r < h; ++r) {
        const std::uint32_t* f = frame.row(r);
        std::uint32_t* d = doubled.row(2 * r);
        // The loop stops at W-2 because each step reads f[i + 1]. Column 2W-2 receives f[W-1] here
        // but is overwritten just below, so the last source pixel never appears. With W = 2 the
        // row becomes f0, avg, avg, avg.
        for (int i = 0; i <= w - 2; ++i) {
            d[2 * i] = f[i];
            d[2 * i + 2] = f[i + 1];
            d[2 * i + 1] = averagePixels(f[i], f[i + 1]);
        }
        d[2 * w - 2] = d[2 * w - 3];
        d[2 * w - 1] = d[2 * w - 3];
    }
    // Odd rows 1 ... 2H-3 have an even row below them. Row 2H-1 has none and is filled by
    // copyLastRows.
    for (int r = 0; r <= h - 2; ++r) {
        const std::uint32_t* above = doubled.row(2 * r);
        const std::uint32_t* below = doubled.row(2 * r + 2);
        std::uint32_t* d = doubled.row(2 * r + 1);
        for (int j = 0; j < 2 * w; ++j)
            d[j] = averagePixels(above[j], below[j]);
    }
    copyLastRows(doubled);
}

#if defined(__SSE2__)

namespace {

// This is averagePixels on four words at once. The 32-bit shift moves each byte's low bit into the
// byte below, and the mask clears it.
inline __m128i average4(__m128i a, __m128i b) {
    const __m128i mask = _mm_set1_epi32(0x7F7F7F7F);
    return _mm_add_epi32(_mm_and_si128(_mm_srli_epi32(a, 1), mask),
                         _mm_and_si128(_mm_srli_epi32(b, 1), mask));
}

} // namespace

void DoubleFrame(const Picture32& frame, Picture32& doubled) {
    if (!prepare(frame, doubled)) return;
    const int w = frame.width, h = frame.height;
    for (int r = 0; r < h; ++r) {
        const std::uint32_t* f = frame.row(r);
        std::uint32_t* d = doubled.row(2 * r);
        int i = 0;
        // Four source pixels and their right-hand neighbours give eight
        // doubled pixels: each source pixel followed by the average.
        for (; i + 4 < w; i += 4) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f + i));
            const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f + i + 1));
            const __m128i avg = average4(p, q);
            // Unpacking interleaves p0, avg0, p1, avg1, and then p2 ... avg3 into the next four
            // words.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 2 * i), _mm_unpacklo_epi32(p, avg));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 2 * i + 4), _mm_unpackhi_epi32(p, avg));
        }
        for (; i <= w - 2; ++i) {
            d[2 * i] = f[i];
            d[2 * i + 1] = averagePixels(f[i], f[i + 1]);
        }
        d[2 * w - 2] = d[2 * w - 3];
        d[2 * w - 1] = d[2 * w - 3];
    }
    const int n = 2 * w;
    for (int r = 0; r <= h - 2; ++r) {
        const std::uint32_t* above = doubled.row(2 * r);
        const std::uint32_t* below = doubled.row(2 * r + 2);
        std::uint32_t* d = doubled.row(2 * r + 1);
        int j = 0;
        // A row holds 2W words, so 0 or 2 are left for the scalar loop.
        for (; j + 4 <= n; j += 4) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + j));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(below + j));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + j), average4(a, b));
        }
        for (; j < n; ++j)
            d[j] = averagePixels(above[j], below[j]);
    }
    copyLastRows(doubled);
}

#else

void DoubleFrame(const Picture32& frame, Picture32& doubled) { DoubleFrameReference(frame, doubled); }

#endif

} // namespace veskar
