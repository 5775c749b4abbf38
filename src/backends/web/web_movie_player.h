#pragma once
// Movies through the browser's own video player, laid over the game screen:
// the engine keeps its clock and waits for the end as with any movie, but
// the page decodes, draws and plays the sound. A movie the browser cannot
// play fails to open, and the engine skips it with one line on the console.
// A game may put a version the browser plays beside a movie in another
// format: "movies/op.webm" (or .mp4, .ogv) is played for "movies/op.avi".

#include "platform/movie_player.h"

namespace veskar {

class WebMoviePlayer : public MoviePlayer {
public:
    bool open(const std::filesystem::path& path, bool withSound, std::string& error) override;
    bool playing(std::uint32_t elapsedMs) override;
    // The video element draws itself: the window picture stays as it is.
    bool drawFrame(std::uint32_t, Picture&) override { return false; }
    // The sound track plays in the video element, not through the mixer.
    PcmFormat soundFormat() const override { return {0, 0, 16}; }
    std::string soundProblem() const override { return {}; }
    std::size_t readSound(std::span<std::uint8_t>) override { return 0; }
    void close() override;
};

} // namespace veskar
