#pragma once
// Movies on the panel that covers the game view: the script waits (Busy)
// while one plays; the timer shows its frames and ends it, and a click ends
// it once its first second has passed. The movie's sound track plays in its
// own slot as a ring of four quarters that the timer refills, started with
// the first frame so that both keep one clock.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace veskar {

class Engine;

class Movie {
public:
    explicit Movie(Engine& engine) : engine_(engine) {}

    // `movie` path (relative to the game folder). A missing file is skipped
    // silently; one outside the game folder, not a regular file, or that
    // cannot be decoded, with one line on stderr.
    void PlayMovie(std::string_view path);
    // Ends the movie once its first second has passed.
    void EndMovie();
    // The timer's movie poll: true while a movie runs (the tick stops there).
    bool tick();
    bool active() const { return MovieGuard != 0; }

    // Counts the first 20 ticks down; 1 once the movie may end.
    int MovieGuard = 0;

private:
    void showFrame();
    void startSound(const std::string& relative);
    // Refills the quarters the play position has left.
    void refillSound();
    void fillQuarter(int quarter);
    void stopSound();
    // Says once what the player met in the movie playing (a damaged stretch).
    void reportProblem();

    Engine& engine_;
    std::string playing_; // the movie's path, as messages name it
    std::uint32_t startTick_ = 0;
    std::set<std::string> reported_;
    bool soundPlaying_ = false;
    std::size_t quarterBytes_ = 0;
    int nextQuarter_ = 0;
    std::vector<std::uint8_t> quarter_;
};

} // namespace veskar
