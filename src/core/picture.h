#pragma once
// A 24-bit engine picture: rows from the top, each row width * 3 bytes
// (blue, green, red), no padding and no alpha.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace veskar {

// A colour held as a number: 0x00BBGGRR (red in the low byte).
using Colour = std::uint32_t;

constexpr Colour makeColour(int r, int g, int b) {
    return static_cast<Colour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

class Picture {
public:
    Picture() = default;
    Picture(int width, int height) { resize(width, height); }
    Picture(const Picture& other);
    Picture& operator=(const Picture& other);
    Picture(Picture&& other) noexcept;
    Picture& operator=(Picture&& other) noexcept;

    // Sizes below zero are treated as zero; contents become black.
    void resize(int width, int height);
    void fill(Colour colour);

    int width() const { return width_; }
    int height() const { return height_; }
    int rowBytes() const { return width_ * 3; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    std::uint8_t* row(int y) { return bytes_.get() + static_cast<std::size_t>(y) * rowBytes(); }
    const std::uint8_t* row(int y) const { return bytes_.get() + static_cast<std::size_t>(y) * rowBytes(); }
    std::span<std::uint8_t> bytes() { return {bytes_.get(), size_}; }
    std::span<const std::uint8_t> bytes() const { return {bytes_.get(), size_}; }

    // Pixel access for tests and slow paths; no bounds check beyond debug builds.
    Colour pixel(int x, int y) const;
    void setPixel(int x, int y, Colour colour);

    // Copies a rectangle of another picture, clipped to both pictures.
    void copyFrom(const Picture& source, int srcX, int srcY, int width, int height, int dstX, int dstY);

    bool operator==(const Picture& other) const;

private:
    struct Free {
        void operator()(std::uint8_t* p) const;
    };
    using Bytes = std::unique_ptr<std::uint8_t[], Free>;
    // Zero: memory the system gives zeroed (a new picture is black without a
    // pass over it, and pages nothing draws into are never touched). Copied:
    // memory a copy fills at once, not cleared first.
    enum class Contents { Zero, Copied };
    static Bytes allocateBytes(std::size_t size, Contents contents);

    int width_ = 0;
    int height_ = 0;
    std::size_t size_ = 0;
    Bytes bytes_;
};

} // namespace veskar
