#pragma once
// `sprmv`: sprites of a line-up slide from their slot positions to new ones
// over a number of 30 ms frames; a click makes them jump to their ends.

#include <string_view>

namespace veskar {

class Engine;

constexpr int kSpriteMovePeriod = 30;
constexpr int kMaxMovedSprites = 4;
// The longest move: 2,000 frames (a minute). Longer counts are cut to it so
// that a mistyped number cannot hold the game for days.
constexpr int kMaxSpriteMoveFrames = 2000;

class SpriteMoves {
public:
    explicit SpriteMoves(Engine& engine) : engine_(engine) {}

    // name1,x1,y1,frames1[,name2,x2,y2,frames2 ...] or INIT.
    void sprmv(std::string_view argument);
    // The start-up line-up: slot centres 400, 250, 550, 200, 400, 600, 100,
    // 300, 500, 700 and tops 0 in S080 ... S099.
    void init();

private:
    Engine& engine_;
};

// The first line-up slot of a line-up of `count` sprites (1 ... 4).
constexpr int firstLineUpSlot(int count) { return count * (count - 1) / 2; }

} // namespace veskar
