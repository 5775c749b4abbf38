#pragma once
// Small uncompressed AVI movies made on the fly, for the movie tests.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace veskar::test {

// A sound track of 16-bit PCM, channels interleaved. A format tag other
// than 1 makes it one that no decoder knows.
struct Track {
    int channels = 1;
    int rate = 22050;
    std::vector<std::int16_t> samples;
    std::uint16_t formatTag = 1;
    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

// What the file claims, where a test wants it to lie or lack something.
struct AviShape {
    std::uint32_t claimedWidth = 0, claimedHeight = 0; // 0: the frames' own 32 x 24
    bool index = true;                                 // an idx1 chunk at the end
};

// An uncompressed AVI of flat-coloured 32 x 24 frames (0xRRGGBB) at `fps`,
// each followed by an equal share of the sound track when there is one.
std::string flatAvi(const std::vector<std::uint32_t>& colours, int fps, const Track* sound = nullptr,
                    AviShape shape = {});

} // namespace veskar::test
