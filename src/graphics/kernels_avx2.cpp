// The kernels on 256-bit vectors: four groups of 8 bytes per step; the groups
// left over go through the 128-bit versions.

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include "graphics/kernel_rows.h"
#include "graphics/kernels_sse2.h"

namespace veskar::kernels {

namespace {

// Four 8-byte groups fill one 32-byte register. A row of 7 groups takes one vector step and leaves
// 3 groups for the SSE2 code.
constexpr int kStep = 4; // groups per vector

// Unaligned loads and stores, so rows need no 32-byte alignment.
inline __m256i load(const Byte* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
inline void store(Byte* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// The even and the odd byte of each 16-bit lane apart, as the 128-bit
// version does: no unpacking or packing.
inline __m256i blend(__m256i d, __m256i s, __m256i m) {
    // lowBytes picks the even byte of each 16-bit lane and highBytes the odd one.
    const __m256i lowBytes = _mm256_set1_epi16(0x00FF);
    const __m256i highBytes = _mm256_set1_epi16(static_cast<short>(0xFF00));
    const __m256i mEven = _mm256_and_si256(m, lowBytes), mOdd = _mm256_srli_epi16(m, 8);
    // XOR with 0x00FF turns a mask byte m into 255 - m.
    const __m256i invEven = _mm256_xor_si256(mEven, lowBytes), invOdd = _mm256_xor_si256(mOdd, lowBytes);
    // With x moved up to x << 8, the high half of (x << 8) * m is x * m >> 8. E.g. d = 200 and m =
    // 64 give 149 from the under term, s = 100 gives 25, and the result is 174.
    const __m256i even = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_slli_epi16(d, 8), invEven),
                                          _mm256_mulhi_epu16(_mm256_slli_epi16(s, 8), mEven));
    // Once the even byte is masked off, the odd byte already sits at x << 8.
    const __m256i odd = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_and_si256(d, highBytes), invOdd),
                                         _mm256_mulhi_epu16(_mm256_and_si256(s, highBytes), mOdd));
    // ORing the two halves back together rebuilds the 32 bytes in their original order.
    return _mm256_or_si256(even, _mm256_slli_epi16(odd, 8));
}

// Computes (a * w + b * (256 - w)) >> 8; e.g. a = 200, b = 100, w = 64 give (12800 + 19200) >> 8 =
// 125.
inline __m256i fadeHalf(__m256i a, __m256i b, __m256i w, __m256i iw) {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, w), _mm256_mullo_epi16(b, iw)), 8);
}

void maskBlend(const Byte* under, const Byte* picture, const Byte* mask, int groups, Byte* out) {
    const __m256i zero = _mm256_setzero_si256();
    int g = 0;
    for (; g + kStep <= groups; g += kStep) {
        const int at = g * 8;
        const __m256i m = load(mask + at);
        const __m256i d = load(under + at);
        // Compares each 8-byte group with zero as a whole, so a group counts as clear only when
        // all 8 of its mask bytes are 0.
        const __m256i clear = _mm256_cmpeq_epi64(m, zero); // all ones per group without mask
        const int bits = _mm256_movemask_epi8(clear);
        // When all four groups are clear, under is copied and picture is never loaded. The copy is
        // exact, which the blend would not be: m = 0 still gives d * 255 >> 8, so 255 would become
        // 254.
        if (bits == -1) {
            store(out + at, d);
            continue;
        }
        __m256i r = blend(d, load(picture + at), m);
        // In a mixed step, under is taken back for the clear groups only, so those stay exact too.
        if (bits != 0) r = _mm256_blendv_epi8(r, d, clear);
        store(out + at, r);
    }
    // The 0 to 3 groups left over go to the SSE2 code, which also handles a lone group.
    if (g < groups) sse2::maskBlend(under + g * 8, picture + g * 8, mask + g * 8, groups - g, out + g * 8);
}

void maskBlendAll(const Byte* a, const Byte* b, const Byte* mask, int groups, Byte* out) {
    int g = 0;
    for (; g + kStep <= groups; g += kStep) {
        const int at = g * 8;
        store(out + at, blend(load(a + at), load(b + at), load(mask + at)));
    }
    if (g < groups) sse2::maskBlendAll(a + g * 8, b + g * 8, mask + g * 8, groups - g, out + g * 8);
}

// Bytes are widened to 16 bits against zero, so the products with w and 256 - w are done in 16-bit
// lanes.
void crossFade(const Byte* a, const Byte* b, int weight, int groups, Byte* out) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i w = _mm256_set1_epi16(static_cast<short>(weight));
    const __m256i iw = _mm256_set1_epi16(static_cast<short>(256 - weight));
    int g = 0;
    for (; g + kStep <= groups; g += kStep) {
        const int at = g * 8;
        const __m256i x = load(a + at), y = load(b + at);
        // AVX2 unpacks and packs each work within a 128-bit half; used together, they put the
        // bytes back in their original order.
        store(out + at, _mm256_packus_epi16(
                            fadeHalf(_mm256_unpacklo_epi8(x, zero), _mm256_unpacklo_epi8(y, zero), w, iw),
                            fadeHalf(_mm256_unpackhi_epi8(x, zero), _mm256_unpackhi_epi8(y, zero), w, iw)));
    }
    if (g < groups) sse2::crossFade(a + g * 8, b + g * 8, weight, groups - g, out + g * 8);
}

// ScaleScreen passes a factor of at most 256, so x * factor fits in 16 bits, and 256 leaves x
// unchanged.
void scale(const Byte* p, int factor, int groups, Byte* out) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i f = _mm256_set1_epi16(static_cast<short>(factor));
    int g = 0;
    for (; g + kStep <= groups; g += kStep) {
        const int at = g * 8;
        const __m256i x = load(p + at);
        store(out + at, _mm256_packus_epi16(
                            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(x, zero), f), 8),
                            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(x, zero), f), 8)));
    }
    if (g < groups) sse2::scale(p + g * 8, factor, groups - g, out + g * 8);
}

// Saturating byte add: 200 + 100 gives 255.
void add(const Byte* a, const Byte* b, int groups, Byte* out) {
    int g = 0;
    for (; g + kStep <= groups; g += kStep)
        store(out + g * 8, _mm256_adds_epu8(load(a + g * 8), load(b + g * 8)));
    if (g < groups) sse2::add(a + g * 8, b + g * 8, groups - g, out + g * 8);
}

void addConstant(const Byte* p, int c, int groups, Byte* out) {
    const __m256i k = _mm256_set1_epi8(static_cast<char>(c));
    int g = 0;
    for (; g + kStep <= groups; g += kStep)
        store(out + g * 8, _mm256_adds_epu8(load(p + g * 8), k));
    if (g < groups) sse2::addConstant(p + g * 8, c, groups - g, out + g * 8);
}

// Saturating subtract: a byte below c becomes 0.
void subtractConstant(const Byte* p, int c, int groups, Byte* out) {
    const __m256i k = _mm256_set1_epi8(static_cast<char>(c));
    int g = 0;
    for (; g + kStep <= groups; g += kStep)
        store(out + g * 8, _mm256_subs_epu8(load(p + g * 8), k));
    if (g < groups) sse2::subtractConstant(p + g * 8, c, groups - g, out + g * 8);
}

} // namespace

// The table is built once, on the first call. Aggregate initialisation fills KernelRows's members
// in their declared order, so the entries must follow that order.
const KernelRows& avx2Rows() {
    static const KernelRows rows{"avx2", maskBlend, maskBlendAll, crossFade,
                                 scale,  add,       addConstant,  subtractConstant};
    return rows;
}

} // namespace veskar::kernels

#endif
