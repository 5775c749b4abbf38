// Choosing the row primitives, and the picture-level kernels and masked
// draws built on them.

#include "graphics/kernels.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "graphics/kernel_rows.h"

namespace veskar {

namespace kernels {

namespace {

// The row sets found on this machine, in detection order: the reference rows first, then each
// wider set the CPU reports, so at most three entries are filled.
struct Available {
    std::array<const KernelRows*, 3> rows{};
    std::size_t count = 0;
};

// Probes the CPU once. On x86 each feature is asked for separately, so a machine with SSE2 but no
// AVX2 ends with two entries. Builds for other targets get only the reference rows.
Available detect() {
    Available a;
    a.rows[a.count++] = &referenceRows();
#if defined(__wasm_simd128__)
    a.rows[a.count++] = &sse2Rows(); // a WebAssembly build with SIMD runs only where it has it
#elif defined(__x86_64__) || defined(__i386__)
    // Fills in the CPU model that __builtin_cpu_supports reads below.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("sse2")) a.rows[a.count++] = &sse2Rows();
    if (__builtin_cpu_supports("avx2")) a.rows[a.count++] = &avx2Rows();
#endif
    return a;
}

// A function-local static, so detection runs once, on first use, and C++ makes that first
// initialisation thread-safe.
const Available& available() {
    static const Available a = detect();
    return a;
}

} // namespace

// A view over the filled entries only. It stays valid for the whole run because it points into the
// static table.
std::span<const KernelRows* const> availableRows() {
    const Available& a = available();
    return {a.rows.data(), a.count};
}

// The choice is made on the first call and kept, so every kernel uses one row set for the whole
// run.
const KernelRows& activeRows() {
    // The last one detected is the widest.
    static const KernelRows& rows = *availableRows().back();
    return rows;
}

} // namespace kernels

namespace {

using kernels::activeRows;
using kernels::Byte;

// Runs `rowOp(row index, bytes)` over the rows and bytes all pictures share;
// pictures of one size with rows of whole groups run as one long row.
template <typename RowOp>
void forSharedRows(std::initializer_list<const Picture*> pictures, Picture& out, RowOp rowOp) {
    // Starts from the output's size and shrinks to the smallest picture, so rowOp is only given
    // rows and bytes that every picture has.
    int rows = out.height(), rowBytes = out.rowBytes();
    bool sameShape = true;
    for (const Picture* p : pictures) {
        rows = std::min(rows, p->height());
        rowBytes = std::min(rowBytes, p->rowBytes());
        sameShape = sameShape && p->width() == out.width() && p->height() == out.height();
    }
    // Fewer than 8 bytes make no whole group, so nothing is done.
    if (rows <= 0 || rowBytes < 8) return;
    // The single long row is read from row(0) across the whole picture, so it relies on each
    // picture's rows lying back to back. E.g. 800 x 600 at 3 bytes a pixel gives 2400 * 600 / 8 =
    // 180000 groups in one call.
    if (sameShape && rowBytes % 8 == 0) {
        rowOp(0, static_cast<std::size_t>(rowBytes) * rows / 8);
        return;
    }
    // Otherwise each row gets rowBytes / 8 whole groups; e.g. 2400 bytes give 300.
    for (int y = 0; y < rows; ++y)
        rowOp(y, static_cast<std::size_t>(rowBytes / 8));
}

// Weights run from 0 to 256 so that 256 stands for the whole first input: a * 256 + b * 0 >> 8 is
// a.
int clampWeight(int w) { return std::clamp(w, 0, 256); }
// Constants are one byte, added or subtracted with saturation.
int clampConstant(int c) { return std::clamp(c, 0, 255); }

} // namespace

void MaskBlendRow(const std::uint8_t* under, const std::uint8_t* picture, const std::uint8_t* mask,
                  int groups, std::uint8_t* out) {
    // A zero or negative group count never reaches the row set, so it does nothing.
    if (groups > 0) activeRows().maskBlend(under, picture, mask, groups, out);
}

void CrossFadeRow(const std::uint8_t* a, const std::uint8_t* b, int weight, int groups, std::uint8_t* out) {
    if (groups > 0) activeRows().crossFade(a, b, clampWeight(weight), groups, out);
}

// Uses maskBlendAll, which blends every group; unlike the SSE2 and AVX2 maskBlend, it makes no
// test for all-zero mask groups.
void MaskBlendScreen(const Picture& a, const Picture& b, const Picture& mask, Picture& out) {
    const auto& k = activeRows();
    forSharedRows({&a, &b, &mask}, out, [&](int y, std::size_t groups) {
        k.maskBlendAll(a.row(y), b.row(y), mask.row(y), static_cast<int>(groups), out.row(y));
    });
}

void CrossFadeScreen(const Picture& a, const Picture& b, int weight, Picture& out) {
    const auto& k = activeRows();
    const int w = clampWeight(weight);
    forSharedRows({&a, &b}, out, [&](int y, std::size_t groups) {
        k.crossFade(a.row(y), b.row(y), w, static_cast<int>(groups), out.row(y));
    });
}

// Fades one kFadeBlockWidth x kFadeBlockHeight block at (x, y), clipped to the smallest of the
// three pictures. Pixels are 3 bytes, as the x0 * 3 offsets show.
void CrossFadeBlock(const Picture& prev, const Picture& next, int x, int y, int weight, Picture& out) {
    int width = std::min({prev.width(), next.width(), out.width()});
    int height = std::min({prev.height(), next.height(), out.height()});
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // Sums in long long so that an x near INT_MAX cannot overflow before the clamp.
    const long long x1 = std::min<long long>(static_cast<long long>(x) + kFadeBlockWidth, width);
    const long long y1 = std::min<long long>(static_cast<long long>(y) + kFadeBlockHeight, height);
    if (x0 >= x1 || y0 >= y1) return;
    // Only whole 8-byte groups are faded. E.g. a 16-pixel-wide block gives 48 bytes, or 6 groups;
    // a 5-pixel clipped edge gives 15 bytes, or 1 group.
    const int groups = static_cast<int>((x1 - x0) * 3 / 8);
    const int w = clampWeight(weight);
    const auto& k = activeRows();
    for (int r = y0; r < y1; ++r)
        if (groups > 0)
            k.crossFade(prev.row(r) + x0 * 3, next.row(r) + x0 * 3, w, groups, out.row(r) + x0 * 3);
}

// factor goes through clampWeight, so 256 copies p and 128 halves each byte (200 * 128 >> 8 =
// 100).
void ScaleScreen(const Picture& p, Picture& out, int factor) {
    const auto& k = activeRows();
    const int f = clampWeight(factor);
    forSharedRows({&p}, out, [&](int y, std::size_t groups) {
        k.scale(p.row(y), f, static_cast<int>(groups), out.row(y));
    });
}

void AddPictures(const Picture& a, const Picture& b, Picture& out) {
    const auto& k = activeRows();
    forSharedRows({&a, &b}, out, [&](int y, std::size_t groups) {
        k.add(a.row(y), b.row(y), static_cast<int>(groups), out.row(y));
    });
}

// Each byte gains c and saturates at 255, so 250 + 10 gives 255.
void AddConstant(const Picture& p, Picture& out, int c) {
    const auto& k = activeRows();
    const int v = clampConstant(c);
    forSharedRows({&p}, out, [&](int y, std::size_t groups) {
        k.addConstant(p.row(y), v, static_cast<int>(groups), out.row(y));
    });
}

// Each byte loses c and stops at 0.
void SubtractConstant(const Picture& p, Picture& out, int c) {
    const auto& k = activeRows();
    const int v = clampConstant(c);
    forSharedRows({&p}, out, [&](int y, std::size_t groups) {
        k.subtractConstant(p.row(y), v, static_cast<int>(groups), out.row(y));
    });
}

namespace {

// A w x h picture whose row r and mask row r come from `pictureRow` and
// `maskRow`, drawn into `dest` at (x, y) and clipped at every edge.
template <typename PictureRow, typename MaskRow>
void drawMaskedClipped(Picture& dest, int x, int y, int w, int h, PictureRow pictureRow, MaskRow maskRow) {
    // Returns early on an empty size or on a place fully to the right of or below dest; the column
    // and row bounds below cover every other edge.
    if (w <= 0 || h <= 0 || x >= dest.width() || y > dest.height()) return;
    // c0 and r0 skip the columns and rows left of or above dest; c1 and r1 stop at its right and
    // bottom edges. E.g. x = -5 and w = 20 on an 800-wide dest draw source columns 5 to 19 from
    // dest column 0.
    const long long c0 = std::max(0LL, -static_cast<long long>(x));
    const long long r0 = std::max(0LL, -static_cast<long long>(y));
    const long long c1 = std::min<long long>(w, static_cast<long long>(dest.width()) - x);
    const long long r1 = std::min<long long>(h, static_cast<long long>(dest.height()) - y);
    if (c0 >= c1 || r0 >= r1) return;
    const int visible = static_cast<int>(c1 - c0);
    // The vector part takes 8 pixels (24 bytes) at a time, as three groups, and the scalar loop
    // does the bytes left over. E.g. 13 visible pixels give 3 groups (24 bytes) plus 15 bytes by
    // hand.
    const int groups = visible / 8 * 3;
    const int bytes = visible * 3;
    const auto& k = activeRows();
    for (long long r = r0; r < r1; ++r) {
        Byte* d = dest.row(static_cast<int>(y + r)) + (x + c0) * 3;
        const Byte* s = pictureRow(static_cast<int>(r)) + c0 * 3;
        const Byte* m = maskRow(static_cast<int>(r)) + c0 * 3;
        // under and out are both d, so the blend is done in place.
        if (groups > 0) k.maskBlend(d, s, m, groups, d);
        // E.g. d = 200, s = 100, m = 64 gives (200 * 191 + 100 * 64) >> 8 = 44600 >> 8 = 174.
        for (int i = groups * 8; i < bytes; ++i)
            d[i] = static_cast<Byte>((d[i] * (255u - m[i]) + s[i] * static_cast<unsigned>(m[i])) >> 8);
    }
}

} // namespace

// The drawn size is the overlap of picture and mask, so a mask smaller than the picture crops it.
void DrawMaskedSprite(Picture& dest, const Picture& p, int x, int y, const Picture& mask) {
    const int w = std::min(p.width(), mask.width());
    const int h = std::min(p.height(), mask.height());
    drawMaskedClipped(
        dest, x, y, w, h, [&](int r) { return p.row(r); }, [&](int r) { return mask.row(r); });
}

// Each row of p holds the picture in its left half and the mask in its right half. half is width /
// 2 pixels, so a 401-wide picture leaves column 400 unused.
void DrawHalfMaskedH(Picture& dest, int x, const Picture& p, int y) {
    const int half = p.width() / 2;
    drawMaskedClipped(
        dest, x, y, half, p.height(), [&](int r) { return p.row(r); },
        [&](int r) { return p.row(r) + half * 3; });
}

// p's top half is the picture and its bottom half the mask, with row r paired with row half + r.
// It returns false without drawing when the block would leave dest.
bool DrawHalfMaskedV(Picture& dest, int x, const Picture& p, int y) {
    const int half = p.height() / 2;
    const long long right = static_cast<long long>(x) + p.width();
    const long long bottom = static_cast<long long>(y) + half;
    // Not clipped: anything that does not fit is refused whole ("ILLEGAL BMP").
    if (x < 0 || y < 0 || right > dest.width() || bottom > dest.height()) return false;
    // The groups span p's whole row, rounded down to 8 bytes.
    const int groups = p.rowBytes() / 8;
    if (groups == 0) return true;
    const auto& k = activeRows();
    for (int r = 0; r < half; ++r) {
        Byte* d = dest.row(y + r) + x * 3;
        k.maskBlend(d, p.row(r), p.row(half + r), groups, d);
    }
    return true;
}

} // namespace veskar
