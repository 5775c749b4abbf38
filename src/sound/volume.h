#pragma once
// Volumes in hundredths of a decibel (0 full, -9999 silent) as amplitude factors.

#include <cmath>

namespace veskar {

// 10^(volume / 2000), as the product of 10^(-digit * place / 2000) over the
// decimal digits of -volume (at most 9999): four multiplications of fixed
// numbers in a fixed order, so every host computes the same gain to the last
// bit (a library's pow need not). Within a few units in the last place.
inline double amplitudeOf(int volume) {
    if (volume >= 0) return 1.0;
    static constexpr double kPlaces[4][10] = {
        // 10^(-1000 d / 2000)
        {1.0, 0.31622776601683794, 0.1, 0.03162277660168379, 0.01, 0.0031622776601683794, 0.001,
         0.00031622776601683794, 0.0001, 3.1622776601683795e-05},
        // 10^(-100 d / 2000)
        {1.0, 0.8912509381337456, 0.7943282347242815, 0.7079457843841379, 0.6309573444801932,
         0.5623413251903491, 0.5011872336272722, 0.4466835921509631, 0.39810717055349726,
         0.35481338923357547},
        // 10^(-10 d / 2000)
        {1.0, 0.9885530946569389, 0.9772372209558107, 0.9660508789898133, 0.954992586021436,
         0.9440608762859234, 0.933254300796991, 0.9225714271547631, 0.9120108393559098, 0.9015711376059569},
        // 10^(-d / 2000)
        {1.0, 0.9988493699365052, 0.9977000638225533, 0.9965520801347684, 0.995405417351527,
         0.9942600739529567, 0.9931160484209338, 0.9919733392390815, 0.9908319448927676, 0.9896918638691029},
    };
    const int level = volume < -9999 ? 9999 : -volume;
    return kPlaces[0][level / 1000] * kPlaces[1][level / 100 % 10] * kPlaces[2][level / 10 % 10] *
           kPlaces[3][level % 10];
}

// The volume whose amplitude is `amplitude` (0 < amplitude <= 1), rounded;
// -9999 for anything at or below that level.
inline int volumeOf(double amplitude) {
    if (amplitude >= 1.0) return 0;
    if (amplitude <= 0.0) return -9999;
    const double v = std::round(2000.0 * std::log10(amplitude));
    return v < -9999.0 ? -9999 : static_cast<int>(v);
}

} // namespace veskar
