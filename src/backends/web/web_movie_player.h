#pragma once
// Movies through the browser's own video player, laid over the game screen:
// the engine keeps its clock and waits for the end as with any movie, but
// the page decodes, draws and plays the sound. A movie the browser cannot
// play fails to open, and the engine skips it with one line on the console.
// A game may put a version the browser plays beside a movie in another
// format: "movies/op.webm" (or .mp4, .ogv) is played for "movies/op.avi".

#include <functional>

#include "platform/movie_player.h"

namespace veskar {

class WebMoviePlayer : public MoviePlayer {
public:
    // The sound track's loudness (0 ... 1) as the engine would mix it: the
    // master volume and the movie's own. Full when none is given.
    void setGain(std::function<double()> gain) { gain_ = std::move(gain); }

    bool open(const std::filesystem::path& path, bool withSound, std::string& error) override;
    bool playing(std::uint32_t elapsedMs) override;
    // The video element draws itself: the window picture stays as it is.
    bool drawFrame(std::uint32_t, Picture&) override { return false; }
    // The sound track plays in the video element, not through the mixer.
    PcmFormat soundFormat() const override { return {0, 0, 16}; }
    std::string soundProblem() const override { return {}; }
    std::size_t readSound(std::span<std::uint8_t>) override { return 0; }
    void close() override;

private:
    std::function<double()> gain_;
};

} // namespace veskar
