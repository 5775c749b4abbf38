// Filling a picture with one colour: every pixel, whatever the size, and
// nothing past the picture.

#include <gtest/gtest.h>

#include "core/picture.h"

namespace veskar {
namespace {

TEST(Picture, FillReachesEveryPixelOfEverySize) {
    const Colour colours[] = {makeColour(0, 0, 0), makeColour(90, 90, 90), makeColour(0x30, 0x90, 0xC0),
                              makeColour(255, 0, 1)};
    const struct { int width, height; } sizes[] = {{1, 1}, {2, 1}, {1, 3}, {7, 5}, {800, 600}, {0, 4}};
    for (const auto& size : sizes)
        for (Colour colour : colours) {
            Picture p(size.width, size.height);
            p.fill(makeColour(1, 2, 3));
            p.fill(colour);
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x)
                    ASSERT_EQ(p.pixel(x, y), colour)
                        << size.width << "x" << size.height << " at " << x << "," << y;
        }
}

} // namespace
} // namespace veskar
