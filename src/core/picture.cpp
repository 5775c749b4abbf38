/*
 * Owns a picture's pixels as one malloc'd block freed with std::free, size_ bytes long and
 * zero-sized pictures holding no block. resize keeps size_ at width * height * 3, reusing the
 * block when that count is unchanged. Copies allocate and memcpy; moves leave the source 0 by 0
 * with no block. Pixels are stored blue, green, red, while a Colour holds red in its low byte, so
 * pixel and setPixel swap the order.
 */
#include "core/picture.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace veskar {

// Matches the malloc and calloc of allocateBytes.
void Picture::Free::operator()(std::uint8_t* p) const { std::free(p); }

Picture::Bytes Picture::allocateBytes(std::size_t size, Contents contents) {
    // Size 0 gives a null block, which is why every memcpy, memset and memcmp below is guarded by
    // a size check.
    if (size == 0) return nullptr;
    void* p = contents == Contents::Zero ? std::calloc(size, 1) : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return Bytes(static_cast<std::uint8_t*>(p));
}

Picture::Picture(const Picture& other)
    : width_(other.width_), height_(other.height_), size_(other.size_),
      bytes_(allocateBytes(other.size_, Contents::Copied)) {
    // The block is not cleared first, as memcpy overwrites all size_ bytes.
    if (size_ != 0) std::memcpy(bytes_.get(), other.bytes_.get(), size_);
}

Picture& Picture::operator=(const Picture& other) {
    if (this == &other) return *this;
    // The block is reused when byte counts match even if the shapes differ (4 by 3 onto 6 by 2,
    // both 36 bytes). If allocation throws, this picture is left unchanged.
    if (size_ != other.size_) {
        bytes_ = allocateBytes(other.size_, Contents::Copied);
        size_ = other.size_;
    }
    if (size_ != 0) std::memcpy(bytes_.get(), other.bytes_.get(), size_);
    width_ = other.width_;
    height_ = other.height_;
    return *this;
}

Picture::Picture(Picture&& other) noexcept
    : width_(std::exchange(other.width_, 0)), height_(std::exchange(other.height_, 0)),
      size_(std::exchange(other.size_, 0)), bytes_(std::move(other.bytes_)) {}

Picture& Picture::operator=(Picture&& other) noexcept {
    // The source is left 0 by 0, with no block.
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    size_ = std::exchange(other.size_, 0);
    bytes_ = std::move(other.bytes_);
    return *this;
}

bool Picture::operator==(const Picture& other) const {
    // Two empty pictures of the same shape compare equal without reading any bytes.
    return width_ == other.width_ && height_ == other.height_ && size_ == other.size_ &&
           (size_ == 0 || std::memcmp(bytes_.get(), other.bytes_.get(), size_) == 0);
}

void Picture::resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // 640 by 480 gives 921600 bytes, worked out in size_t.
    const std::size_t size = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3;
    // Same byte count: the block is kept and cleared to black, as a fresh calloc would be.
    if (size == size_) {
        if (size_ != 0) std::memset(bytes_.get(), 0, size_);
        return;
    }
    bytes_ = allocateBytes(size, Contents::Zero);
    size_ = size;
}

void Picture::fill(Colour colour) {
    // Colour 0x00BBGGRR: blue from bits 16 to 23, stored first.
    const std::uint8_t b = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, r = colour & 0xFF;
    const std::size_t size = size_ - size_ % 3;
    if (size == 0) return;
    std::uint8_t* p = bytes_.get();
    // A grey has three equal bytes, so one memset fills every pixel.
    if (b == g && g == r) {
        std::memset(p, b, size);
        return;
    }
    // One pixel, then what is filled already copied after itself.
    p[0] = b;
    p[1] = g;
    p[2] = r;
    // Each copy doubles the filled part and never overlaps it: 5 pixels (15 bytes) fill 3, 6, 12,
    // then 3 more.
    for (std::size_t filled = 3; filled < size; filled *= 2)
        std::memcpy(p + filled, p, std::min(filled, size - filled));
}

Colour Picture::pixel(int x, int y) const {
    // No bounds check: x must be in 0 to width - 1 and y in 0 to height - 1.
    const std::uint8_t* p = row(y) + x * 3;
    return makeColour(p[2], p[1], p[0]);
}

void Picture::setPixel(int x, int y, Colour colour) {
    std::uint8_t* p = row(y) + x * 3;
    p[0] = (colour >> 16) & 0xFF;
    p[1] = (colour >> 8) & 0xFF;
    p[2] = colour & 0xFF;
}

void Picture::copyFrom(const Picture& source, int srcX, int srcY, int width, int height, int dstX, int dstY) {
    // Clip against the source, then against this picture, in a width where
    // no position or size a caller passes can overflow.
    std::int64_t sx = srcX, sy = srcY, w = width, h = height, dx = dstX, dy = dstY;
    // A negative source origin shifts the destination by the same amount and shrinks the width:
    // srcX -5, width 20, dstX 10 becomes sx 0, w 15, dx 15.
    if (sx < 0) {
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    if (dx < 0) {
        w += dx;
        sx -= dx;
        dx = 0;
    }
    if (dy < 0) {
        h += dy;
        sy -= dy;
        dy = 0;
    }
    // Then the width is cut to what remains in each picture: source width 100 with sx 90 allows at
    // most 10.
    w = std::min({w, std::int64_t{source.width_} - sx, std::int64_t{width_} - dx});
    h = std::min({h, std::int64_t{source.height_} - sy, std::int64_t{height_} - dy});
    // Also returns when the caller passes a width or height of zero or less.
    if (w <= 0 || h <= 0) return;
    // memmove lets the source and destination bytes of one row overlap when the source is this
    // picture.
    for (std::int64_t y = 0; y < h; ++y)
        std::memmove(row(static_cast<int>(dy + y)) + dx * 3, source.row(static_cast<int>(sy + y)) + sx * 3,
                     static_cast<std::size_t>(w) * 3);
}

} // namespace veskar
