// Pixel kernels: the arithmetic on boundary values for every instruction
// set, every fast version against the plain one on random rows, and the
// clipping of the masked draws.

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "graphics/kernel_rows.h"
#include "graphics/kernels.h"

namespace veskar {
namespace {

using kernels::Byte;
using kernels::KernelRows;
using Bytes = std::vector<Byte>;

// One table row: a lambda that adapts one kernel to a shared signature, plus the bytes of its
// operands and the 8 bytes it must produce. The test loop pads every operand to 8 bytes, so an
// operand a kernel does not read can be left empty.
struct ArithmeticCase {
    const char* name;
    // Runs the kernel on one group: inputs a, b, mask/weight byte vectors.
    std::function<void(const KernelRows&, const Byte* a, const Byte* b, const Byte* m, Byte* out)> run;
    Bytes a, b, m, expected;
};

// Runs every kernel set on one 8-byte group against hand-worked bytes. The blend cases follow ((a
// * (255 - m)) >> 8) + ((b * m) >> 8), with a the under byte and b the picture byte. Mask 255 over
// picture 200 gives 0 + 51000 >> 8 = 199. The half-mask case 255/255/128 gives 126 + 127 = 253.
// Cross-fade is (a * w + b * (256 - w)) >> 8, so 255 and 0 at weight 128 give 127. Scale is (a *
// w) >> 8, so 255 at 40 gives 10200 >> 8 = 39.
TEST(Kernels, ArithmeticOnBoundaryValues) {
    const ArithmeticCase cases[] = {
        {"mask 255 takes one step below the picture byte",
         [](auto& k, auto a, auto b, auto m, auto o) { k.maskBlend(a, b, m, 1, o); },
         {50, 50, 50, 50, 50, 50, 50, 50},
         {200, 255, 0, 1, 128, 200, 200, 200},
         {255, 255, 255, 255, 255, 255, 255, 255},
         {199, 254, 0, 0, 127, 199, 199, 199}},
        {"a zero mask byte in a group with others set darkens the under byte",
         [](auto& k, auto a, auto b, auto m, auto o) { k.maskBlend(a, b, m, 1, o); },
         {200, 255, 0, 1, 200, 200, 200, 200},
         {0, 0, 0, 0, 0, 0, 0, 99},
         {0, 0, 0, 0, 0, 0, 0, 1},
         {199, 254, 0, 0, 199, 199, 199, 198}},
        {"a group of zero mask bytes keeps the under bytes",
         [](auto& k, auto a, auto b, auto m, auto o) { k.maskBlend(a, b, m, 1, o); },
         {200, 255, 0, 1, 2, 3, 4, 5},
         {9, 9, 9, 9, 9, 9, 9, 9},
         {0, 0, 0, 0, 0, 0, 0, 0},
         {200, 255, 0, 1, 2, 3, 4, 5}},
        {"half mask sums both floors",
         [](auto& k, auto a, auto b, auto m, auto o) { k.maskBlend(a, b, m, 1, o); },
         {255, 255, 100, 0, 255, 0, 17, 255},
         {255, 0, 100, 255, 255, 0, 33, 0},
         {128, 128, 128, 128, 127, 1, 64, 254},
         {253, 126, 99, 127, 253, 0, 20, 0}},
        {"screen blend has no zero-mask shortcut",
         [](auto& k, auto a, auto b, auto m, auto o) { k.maskBlendAll(a, b, m, 1, o); },
         {200, 255, 0, 1, 2, 3, 4, 5},
         {9, 9, 9, 9, 9, 9, 9, 9},
         {0, 0, 0, 0, 0, 0, 0, 0},
         {199, 254, 0, 0, 1, 2, 3, 4}},
        {"cross-fade weight 256 gives A",
         [](auto& k, auto a, auto b, auto, auto o) { k.crossFade(a, b, 256, 1, o); },
         {0, 1, 127, 128, 200, 254, 255, 7},
         {255, 0, 3, 9, 0, 255, 0, 7},
         {},
         {0, 1, 127, 128, 200, 254, 255, 7}},
        {"cross-fade weight 0 gives B",
         [](auto& k, auto a, auto b, auto, auto o) { k.crossFade(a, b, 0, 1, o); },
         {0, 1, 127, 128, 200, 254, 255, 7},
         {255, 0, 3, 9, 0, 255, 0, 7},
         {},
         {255, 0, 3, 9, 0, 255, 0, 7}},
        {"cross-fade weight 128",
         [](auto& k, auto a, auto b, auto, auto o) { k.crossFade(a, b, 128, 1, o); },
         {255, 0, 255, 1, 3, 254, 255, 100},
         {0, 255, 255, 0, 0, 255, 254, 101},
         {},
         {127, 127, 255, 0, 1, 254, 254, 100}},
        {"scale by 40",
         [](auto& k, auto a, auto, auto, auto o) { k.scale(a, 40, 1, o); },
         {255, 0, 7, 6, 128, 200, 64, 100},
         {},
         {},
         {39, 0, 1, 0, 20, 31, 10, 15}},
        {"scale by 256 keeps",
         [](auto& k, auto a, auto, auto, auto o) { k.scale(a, 256, 1, o); },
         {255, 0, 7, 6, 128, 200, 64, 100},
         {},
         {},
         {255, 0, 7, 6, 128, 200, 64, 100}},
        {"add saturates",
         [](auto& k, auto a, auto b, auto, auto o) { k.add(a, b, 1, o); },
         {255, 0, 200, 128, 1, 254, 0, 100},
         {1, 0, 55, 128, 254, 0, 255, 100},
         {},
         {255, 0, 255, 255, 255, 254, 255, 200}},
        {"add constant saturates",
         [](auto& k, auto a, auto, auto, auto o) { k.addConstant(a, 56, 1, o); },
         {0, 199, 200, 255, 1, 100, 150, 250},
         {},
         {},
         {56, 255, 255, 255, 57, 156, 206, 255}},
        {"subtract constant stops at 0",
         [](auto& k, auto a, auto, auto, auto o) { k.subtractConstant(a, 56, 1, o); },
         {0, 55, 56, 57, 255, 100, 150, 1},
         {},
         {},
         {0, 0, 0, 1, 199, 44, 94, 0}},
        {"subtract 255 clears",
         [](auto& k, auto a, auto, auto, auto o) { k.subtractConstant(a, 255, 1, o); },
         {0, 55, 56, 57, 255, 100, 150, 1},
         {},
         {},
         {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    // The reference set is checked too, so these cases pin its arithmetic as well as the fast
    // versions'.
    for (const KernelRows* k : kernels::availableRows())
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << k->name << ": " << c.name);
            Bytes a = c.a, b = c.b, m = c.m;
            // Empty operands become eight zero bytes, which is why the one-input kernels can leave
            // b and m empty.
            a.resize(8), b.resize(8), m.resize(8);
            // 0xEE cannot come out of any case here, so a byte the kernel skipped fails the
            // comparison.
            Bytes out(8, 0xEE);
            c.run(*k, a.data(), b.data(), m.data(), out.data());
            EXPECT_EQ(out, c.expected);
        }
}

// Masks whose groups are all zero, all 255 or anything, as sprites have.
Bytes randomMask(std::mt19937& random, std::size_t size) {
    // Each 8-byte group draws one of four kinds: all 0, all 255, random 0 or 1 (zero and nonzero
    // bytes mixed in one group), or any byte. The min() keeps the last group inside the buffer
    // when size is not a multiple of 8.
    Bytes m(size);
    for (std::size_t g = 0; g < size; g += 8) {
        const int kind = static_cast<int>(random() % 4);
        for (std::size_t i = g; i < std::min(size, g + 8); ++i)
            m[i] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<Byte>(random() % (kind == 2 ? 2 : 256));
    }
    return m;
}

// Each byte keeps only the low 8 bits of one generator output.
Bytes randomBytes(std::mt19937& random, std::size_t size) {
    Bytes b(size);
    for (auto& x : b)
        x = static_cast<Byte>(random());
    return b;
}

// Compares every kernel set with the reference on random rows, three trials per group count. A
// fixed seed keeps any failure repeatable.
TEST(Kernels, FastVersionsMatchTheReference) {
    const KernelRows& reference = kernels::referenceRows();
    const auto rows = kernels::availableRows();
    ASSERT_GE(rows.size(), 1u);
    std::mt19937 random(12345);
    std::vector<int> groupCounts;
    // Every group count from 0 through 41 is tried, plus 300 and 1001 for long rows. Zero checks
    // that a kernel writes nothing when asked for no groups.
    for (int g = 0; g <= 41; ++g)
        groupCounts.push_back(g);
    groupCounts.push_back(300);
    groupCounts.push_back(1001);
    // Each buffer is groups * 8 + kGuard bytes long. Only the first groups * 8 bytes may change.
    constexpr std::size_t kGuard = 40; // bytes after the groups that must stay as they were

    using Run =
        std::function<void(const KernelRows&, const Byte*, const Byte*, const Byte*, int, int, Byte*)>;
    // Every lambda takes the same argument list and ignores what its kernel does not use. The
    // constant kernels get w % 256, so weight 256 becomes a constant of 0.
    const std::pair<const char*, Run> kernelsUnderTest[] = {
        {"maskBlend",
         [](auto& k, auto a, auto b, auto m, int, int g, auto o) { k.maskBlend(a, b, m, g, o); }},
        {"maskBlendAll",
         [](auto& k, auto a, auto b, auto m, int, int g, auto o) { k.maskBlendAll(a, b, m, g, o); }},
        {"crossFade",
         [](auto& k, auto a, auto b, auto, int w, int g, auto o) { k.crossFade(a, b, w, g, o); }},
        {"scale", [](auto& k, auto a, auto, auto, int w, int g, auto o) { k.scale(a, w, g, o); }},
        {"add", [](auto& k, auto a, auto b, auto, int, int g, auto o) { k.add(a, b, g, o); }},
        {"addConstant",
         [](auto& k, auto a, auto, auto, int w, int g, auto o) { k.addConstant(a, w % 256, g, o); }},
        {"subtractConstant",
         [](auto& k, auto a, auto, auto, int w, int g, auto o) { k.subtractConstant(a, w % 256, g, o); }},
    };
    for (const KernelRows* k : rows)
        for (const auto& [name, run] : kernelsUnderTest)
            for (int groups : groupCounts)
                for (int trial = 0; trial < 3; ++trial) {
                    SCOPED_TRACE(testing::Message() << k->name << " " << name << " groups " << groups);
                    // With 1001 groups this is 8008 + 40 = 8048 bytes per buffer.
                    const std::size_t size = static_cast<std::size_t>(groups) * 8 + kGuard;
                    const Bytes a = randomBytes(random, size), b = randomBytes(random, size);
                    const Bytes m = randomMask(random, size);
                    // Trial 0 uses weight 0 and trial 1 uses 256, the two ends of the range. Trial
                    // 2 draws a weight from 0 to 256 inclusive.
                    const int weight = trial == 0 ? 0 : trial == 1 ? 256 : static_cast<int>(random() % 257);
                    const Bytes start = randomBytes(random, size);
                    // Both outputs start from the same random bytes, so bytes a kernel leaves
                    // alone compare equal only if both sides left them alone.
                    Bytes expected = start, actual = start;
                    run(reference, a.data(), b.data(), m.data(), weight, groups, expected.data());
                    run(*k, a.data(), b.data(), m.data(), weight, groups, actual.data());
                    // This compares the whole buffer, guard included, against the reference's
                    // result.
                    ASSERT_EQ(actual, expected);
                    // The bytes after the last group are not touched.
                    EXPECT_TRUE(std::equal(actual.end() - kGuard, actual.end(), start.end() - kGuard));
                    // In place over the first input gives the same bytes.
                    Bytes inPlace = a;
                    // Output aliases the first input here. A kernel that read a byte after
                    // overwriting it would differ from expected.
                    run(*k, inPlace.data(), b.data(), m.data(), weight, groups, inPlace.data());
                    // Only the written span is compared, because this buffer's guard holds bytes
                    // of a, not of start.
                    EXPECT_TRUE(std::equal(inPlace.begin(), inPlace.begin() + groups * 8, expected.begin()));
                }
}

// The vector versions take the even and the odd byte of each 16-bit lane
// apart: every pair of input bytes, under every mask byte or weight, in both
// lanes, must give the reference's byte.
TEST(Kernels, BlendAndFadeMatchTheReferenceOnEveryInput) {
    // Runs every (a, b) byte pair under every mask byte and every weight, at an even and at an odd
    // start. Any fast set that differs from the reference on any single input fails.
    const KernelRows& reference = kernels::referenceRows();
    // The 65536 pairs fill 8192 groups exactly.
    constexpr int kPairs = 256 * 256;
    constexpr int kGroups = kPairs / 8;
    // One byte more, so that the pairs can start at an odd byte.
    Bytes a(kPairs + 8), b(kPairs + 8), m(kPairs + 8), expected(kPairs + 8), actual(kPairs + 8);
    for (const KernelRows* k : kernels::availableRows()) {
        // The reference would only be compared with itself.
        if (k == &reference) continue;
        for (int lane = 0; lane < 2; ++lane) {
            for (int i = 0; i < kPairs; ++i) {
                // The low byte of i goes to a and the high byte to b, so i from 0 to 65535 gives
                // every pair once. Shifting by lane moves the pairs one byte on.
                a[static_cast<std::size_t>(i + lane)] = static_cast<Byte>(i);
                b[static_cast<std::size_t>(i + lane)] = static_cast<Byte>(i >> 8);
            }
            const Byte* pa = a.data() + lane;
            const Byte* pb = b.data() + lane;
            // Together with the mask + i below, each position sees mask values 0 through 255 over
            // the 256 passes.
            for (int mask = 0; mask < 256; ++mask) {
                // Each position meets every mask byte once over the loop.
                for (int i = 0; i < kPairs; ++i)
                    m[static_cast<std::size_t>(i + lane)] = static_cast<Byte>(mask + i);
                // Outputs start at offset 0 whatever the lane. Both runs write the same 65536
                // bytes, and the last 8 bytes stay equal between them.
                reference.maskBlendAll(pa, pb, m.data() + lane, kGroups, expected.data());
                k->maskBlendAll(pa, pb, m.data() + lane, kGroups, actual.data());
                ASSERT_EQ(actual, expected) << k->name << " maskBlendAll, lane " << lane << ", mask " << mask;
            }
            // The bound 256 is inclusive, so both ends of the weight range are covered.
            for (int weight = 0; weight <= 256; ++weight) {
                reference.crossFade(pa, pb, weight, kGroups, expected.data());
                k->crossFade(pa, pb, weight, kGroups, actual.data());
                ASSERT_EQ(actual, expected)
                    << k->name << " crossFade, lane " << lane << ", weight " << weight;
            }
        }
    }
}

// A w by h picture with every byte set to value.
Picture filled(int w, int h, Byte value) {
    Picture p(w, h);
    std::fill(p.bytes().begin(), p.bytes().end(), value);
    return p;
}

// Checks that the screen kernels write whole 8-byte groups per row only. They stop at the smaller
// picture's area when sizes differ.
TEST(Kernels, ScreenKernelsLeaveRowRemaindersAndUnsharedAreas) {
    // 5-pixel rows are 15 bytes: one group, 7 bytes left alone per row.
    const Picture a = filled(5, 3, 200);
    const Picture b = filled(5, 3, 100);
    // At weight 256, cross-fade copies a's bytes into the group, so the first 8 bytes of each row
    // become 200.
    Picture out = filled(5, 3, 7);
    CrossFadeScreen(a, b, 256, out);
    for (int y = 0; y < 3; ++y)
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(out.row(y)[i], i < 8 ? 200 : 7) << y << "," << i;

    // A smaller input limits the area written.
    const Picture small = filled(4, 2, 10);
    // The 4-pixel input rows are 12 bytes: one group plus 4 left over. Only the first 8 bytes of
    // rows 0 and 1 become 10 + 5 = 15.
    Picture screen = filled(8, 4, 1);
    AddConstant(small, screen, 5);
    for (int y = 0; y < 4; ++y)
        for (int i = 0; i < 24; ++i)
            EXPECT_EQ(screen.row(y)[i], (y < 2 && i < 8) ? 15 : 1) << y << "," << i;
}

// Runs the screen-sized kernels on random 800x600 pictures. It checks sampled bytes against the
// closed-form arithmetic the group test pins down.
TEST(Kernels, WholeScreenKernels) {
    std::mt19937 random(3);
    Picture a(800, 600), b(800, 600), m(800, 600), out(800, 600);
    for (auto* p : {&a, &b, &m})
        for (auto& x : p->bytes())
            x = static_cast<Byte>(random());
    MaskBlendScreen(a, b, m, out);
    // A stride of 997 samples about 1444 bytes spread across the 1,440,000-byte picture.
    for (std::size_t i = 0; i < out.bytes().size(); i += 997) {
        const unsigned av = a.bytes()[i], bv = b.bytes()[i], mv = m.bytes()[i];
        ASSERT_EQ(out.bytes()[i], ((av * (255 - mv)) >> 8) + ((bv * mv) >> 8)) << i;
    }
    CrossFadeScreen(a, b, 100, out);
    for (std::size_t i = 0; i < out.bytes().size(); i += 997)
        ASSERT_EQ(out.bytes()[i], (a.bytes()[i] * 100u + b.bytes()[i] * 156u) >> 8) << i;
    ScaleScreen(a, out, 255);
    EXPECT_EQ(out.bytes().back(), (a.bytes().back() * 255u) >> 8);
    AddPictures(a, b, out);
    EXPECT_EQ(out.bytes().back(), std::min(255, a.bytes().back() + b.bytes().back()));
    // Weights outside 0 ... 256 are held to it.
    CrossFadeScreen(a, b, 300, out);
    // A weight of 300 acts as 256 and gives a. A weight of -5 acts as 0 and gives b.
    EXPECT_EQ(out, a);
    CrossFadeScreen(a, b, -5, out);
    EXPECT_EQ(out, b);
}

// Cross-fades one 80 by 60 block at (x, y), clipped to the 800x600 picture. Weight 256 turns the
// pixels inside to prev's 200 and leaves the rest at 1. At (-40, -30) only the block's lower-right
// quarter, 40 by 30, lands on the picture. At (800, 0) the block is wholly off the right edge and
// nothing changes.
TEST(Kernels, CrossFadeBlockTouchesOnlyItsBlock) {
    const Picture prev = filled(800, 600, 200), next = filled(800, 600, 100);
    struct Case {
        int x, y;
        int left, top, right, bottom; // expected changed area
    };
    const Case cases[] = {{160, 120, 160, 120, 240, 180},
                          {760, 570, 760, 570, 800, 600},
                          {-40, -30, 0, 0, 40, 30},
                          {800, 0, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Picture out = filled(800, 600, 1);
        CrossFadeBlock(prev, next, c.x, c.y, 256, out);
        for (int y = 0; y < 600; y += 1)
            for (int x = 0; x < 800; x += 1) {
                const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                ASSERT_EQ(out.pixel(x, y), inside ? makeColour(200, 200, 200) : makeColour(1, 1, 1))
                    << x << "," << y;
            }
    }
}

// A sprite whose bytes tell their column: s = column + 10; with a full mask
// a drawn byte becomes 255 * s / 256.
Picture columnSprite(int w, int h) {
    // Every byte of column x holds x + 10, so a drawn byte reveals which sprite column landed on
    // it.
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int i = 0; i < 3; ++i)
                p.row(y)[x * 3 + i] = static_cast<Byte>(x + 10);
    return p;
}

// Under a full mask the under byte's term is (a * 0) >> 8 = 0. What remains is (255 * s) >> 8, for
// example 10 * 255 >> 8 = 9 for column 0.
Byte drawn(int column) { return static_cast<Byte>((255 * (column + 10)) >> 8); }

// Draws an 80 by 12 sprite at each offset onto a 100 by 30 picture of 3s. The offsets reach past
// every edge and one corner, and four leave it wholly outside. Inside pixels must show the sprite
// column that lands there, and every other pixel must keep 3.
TEST(Kernels, MaskedSpriteIsClipped) {
    struct Case {
        const char* name;
        int x, y;
    };
    const Case cases[] = {{"inside", 10, 2},          {"left edge", -50, 0},      {"top edge", 3, -5},
                          {"right edge", 90, 1},      {"bottom edge", 0, 28},     {"all corners", -77, -9},
                          {"past the right", 100, 0}, {"past the bottom", 0, 30}, {"past the left", -80, 0},
                          {"above", 0, -12}};
    const int w = 80, h = 12;
    const Picture sprite = columnSprite(w, h);
    const Picture mask = filled(w, h, 255);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture dest = filled(100, 30, 3);
        DrawMaskedSprite(dest, sprite, c.x, c.y, mask);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 100; ++x) {
                const int sx = x - c.x, sy = y - c.y;
                const bool inside = sx >= 0 && sx < w && sy >= 0 && sy < h;
                // Only the first byte of each pixel is checked. The sprite's three bytes per pixel
                // are equal.
                ASSERT_EQ(dest.row(y)[x * 3], inside ? drawn(sx) : 3) << x << "," << y;
            }
    }
}

TEST(Kernels, MaskedSpriteOnAScreen) {
    // The cases the scene relies on: 50 columns cut on the left, 10 rows left at the bottom.
    const Picture sprite = columnSprite(200, 600);
    const Picture mask = filled(200, 600, 255);
    Picture screen = filled(800, 600, 0);
    // At (-50, 590), sprite column 50 lands on screen column 0 and sprite rows 0 to 9 land on
    // screen rows 590 to 599.
    DrawMaskedSprite(screen, sprite, -50, 590, mask);
    EXPECT_EQ(screen.row(590)[0], drawn(50));
    // Screen column 149 is the last one covered and shows sprite column 199. Column 150 and row
    // 589 keep their 0.
    EXPECT_EQ(screen.row(599)[149 * 3], drawn(199));
    EXPECT_EQ(screen.row(599)[150 * 3], 0);
    EXPECT_EQ(screen.row(589)[0], 0);
}

// A 9-pixel row is 27 bytes: 24 go through the group kernel and the last 3 go byte by byte. The
// byte path computes (a * (255 - m) + b * m) >> 8 with one shift, not two.
TEST(Kernels, MaskedSpriteRemainderPixelsUseOneDivision) {
    // 9 pixels: one 8-pixel block through the group kernel, one pixel byte by byte.
    struct Case {
        Byte under, picture, mask;
        Byte block, remainder;
    };
    // With a zero mask, the group keeps 200 while the byte path gives 51000 >> 8 = 199. At mask
    // 128, the group gives 126 + 127 = 253 while the byte path gives 65025 >> 8 = 254. At mask 255
    // both give 199.
    const Case cases[] = {
        {200, 50, 0, 200, 199},    // zero mask: the block keeps, the last pixel darkens
        {255, 255, 128, 253, 254}, // two floors against one
        {10, 200, 255, 199, 199},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.under) << " " << int(c.picture) << " " << int(c.mask));
        Picture dest = filled(9, 1, c.under);
        DrawMaskedSprite(dest, filled(9, 1, c.picture), 0, 0, filled(9, 1, c.mask));
        for (int i = 0; i < 27; ++i)
            EXPECT_EQ(dest.row(0)[i], i < 24 ? c.block : c.remainder) << i;
    }
}

TEST(Kernels, HalfMaskedDraws) {
    // Left half picture, right half mask.
    Picture h(6, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x)
            for (int i = 0; i < 3; ++i)
                h.row(y)[x * 3 + i] = x < 3 ? 200 : (x == 4 ? 0 : 255);
    Picture dest = filled(10, 4, 100);
    DrawHalfMaskedH(dest, -1, h, 3);
    // Column 1 of the picture (mask 0) lands on column 0, column 2 on column 1; one row fits.
    EXPECT_EQ(dest.pixel(0, 3), makeColour(99, 99, 99));
    EXPECT_EQ(dest.pixel(1, 3), makeColour(199, 199, 199));
    EXPECT_EQ(dest.pixel(2, 3), makeColour(100, 100, 100));
    EXPECT_EQ(dest.pixel(0, 2), makeColour(100, 100, 100));

    // Top half picture, bottom half mask; a 100-pixel row blends 37 groups.
    Picture v(100, 4);
    for (int y = 0; y < 4; ++y)
        std::fill(v.row(y), v.row(y) + 300, y < 2 ? 200 : 255);
    Picture screen = filled(800, 600, 0);
    EXPECT_TRUE(DrawHalfMaskedV(screen, 700, v, 598));
    for (int y = 598; y < 600; ++y) {
        // Byte 295 is the last byte of the 37th group (296 bytes) and gets 199. Bytes 296 to 299
        // are left over and keep 0.
        EXPECT_EQ(screen.row(y)[700 * 3 + 295], 199);
        EXPECT_EQ(screen.row(y)[700 * 3 + 296], 0);
        EXPECT_EQ(screen.row(y)[700 * 3 + 299], 0);
    }
    // Each of these places the 100 by 2 picture partly off the 800 by 600 screen. The draw must
    // return false and change nothing.
    const std::pair<int, int> refused[] = {{701, 0}, {0, 599}, {-1, 0}, {0, -1}};
    for (const auto& [x, y] : refused) {
        Picture before = filled(800, 600, 0);
        EXPECT_FALSE(DrawHalfMaskedV(before, x, v, y)) << x << "," << y;
        EXPECT_EQ(before, filled(800, 600, 0));
    }
}

// Weight 1000 acts as 256, so the 2 groups copy a. Group counts 0 and -3 write no byte.
TEST(Kernels, RowEntryPointsClampAndSkip) {
    Bytes a(16, 200), b(16, 100), out(16, 5);
    CrossFadeRow(a.data(), b.data(), 1000, 2, out.data());
    EXPECT_EQ(out, a);
    Bytes untouched(16, 5);
    MaskBlendRow(a.data(), b.data(), a.data(), 0, untouched.data());
    MaskBlendRow(a.data(), b.data(), a.data(), -3, untouched.data());
    EXPECT_EQ(untouched, Bytes(16, 5));
}

} // namespace
} // namespace veskar
