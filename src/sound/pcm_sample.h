#pragma once
// Decoded sound as 16-bit samples, computed the same way on every host.

#include <cstdint>

namespace veskar {

// A sample of -1.0 ... 1.0 as 16 bits: scaled by 32768, rounded to the
// nearest whole number with halves going to the even one, clamped to
// -32768 ... 32767; not-a-number is silence. Plain arithmetic on exact
// values, so that no rounding mode or library differs between hosts.
constexpr std::int16_t pcmSampleOf(float x) {
    const float scaled = x * 32768.0f; // exact: a power of two
    if (!(scaled == scaled)) return 0;
    if (scaled >= 32767.0f) return 32767;
    if (scaled <= -32768.0f) return -32768;
    int whole = static_cast<int>(scaled);                  // toward zero
    const float rest = scaled - static_cast<float>(whole); // exact, in (-1, 1)
    const bool odd = (whole & 1) != 0;
    if (rest > 0.5f || (rest == 0.5f && odd))
        ++whole;
    else if (rest < -0.5f || (rest == -0.5f && odd))
        --whole;
    return static_cast<std::int16_t>(whole);
}

} // namespace veskar
