#pragma once
// The comic symbol of `manpu` (a sweat drop, an exclamation mark ...): put on
// the shown screen at a position, optionally blinking on the timer, and taken
// away again before the next composition of the message window.

#include <cstdint>
#include <string_view>

#include "core/picture.h"

namespace veskar {

class Engine;

class Symbol {
public:
    explicit Symbol(Engine& engine) : engine_(engine) {}

    // `manpu` name[,mode[,x,y]]. Mode 1 also leaves the symbol in nextScreen
    // until the next tick; mode 2 blinks it every 4 ticks.
    void manpu(std::string_view argument);
    // Every timer tick.
    void tick(int tickCount);
    // Before the message window is composed: the screen beneath comes back.
    void remove();
    // Start-up: no symbol.
    void reset() { symbolActive = false; }

    Picture symbolPicture; // left half the symbol, right half its mask
    Picture symbolBeneath;
    Picture symbolShown;
    Picture symbolPlain;
    bool symbolActive = false;
    std::int32_t symbolMode = 0;

private:
    Engine& engine_;
    bool created_ = false;
};

} // namespace veskar
