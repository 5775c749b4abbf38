#pragma once
// The 2x enlargement of the doubled animation form: each pixel one 32-bit
// word (blue, green, red and a byte nothing reads), in-between pixels the
// average of their neighbours with each byte halved first (rounding down).

#include <cstdint>
#include <vector>

namespace veskar {

// A picture of 32-bit pixels, rows from the top.
struct Picture32 {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    void resize(int w, int h) {
        width = w;
        height = h;
        pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    }
    std::uint32_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
    bool operator==(const Picture32&) const = default;
};

// Each byte of both words halved, then added: no carry crosses a byte.
constexpr std::uint32_t averagePixels(std::uint32_t a, std::uint32_t b) {
    return ((a >> 1) & 0x7F7F7F7Fu) + ((b >> 1) & 0x7F7F7F7Fu);
}

// `doubled` becomes 2W x 2H from `frame` (W x H, both at least 2; smaller
// frames leave `doubled` empty). Its last two columns repeat column 2W - 3
// and its last two rows the two rows above them.
void DoubleFrame(const Picture32& frame, Picture32& doubled);
// The same, one pixel at a time: the reference the vector version is held to.
void DoubleFrameReference(const Picture32& frame, Picture32& doubled);

} // namespace veskar
