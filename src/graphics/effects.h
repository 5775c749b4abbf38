#pragma once
// The blocking screen effects a script plays over the shown screen: `effect`
// (flashes, tints, negative flashes and window shakes from the `effect`
// definition script) and `efxanim` (a numbered series of masked full-screen
// pictures). Both leave only the screen behind.

#include <string_view>
#include <vector>

#include "core/picture.h"
#include "graphics/effect_definition.h"

namespace veskar {

class Engine;

constexpr int kEfxAnimDefaultPeriod = 50;
constexpr int kEfxAnimMaxFrames = 100;

class Effects {
public:
    explicit Effects(Engine& engine) : engine_(engine) {}

    // `effect` NAME: plays the section NAME of the `effect` definition script.
    void effect(std::string_view argument);
    // Plays steps already read (the command reads them from the definition).
    void playEffect(const std::vector<EffectStep>& steps);
    // `efxanim` base[,period[,frame,frame,...]].
    void efxanim(std::string_view argument);

private:
    Engine& engine_;
    // The negative of nextScreen, kept while fxBuffer still holds it.
    bool negativeValid_ = false;
    // An `efxanim` picture: the frame in its left 800 columns, its mask in the right 800.
    Picture efxFrame_;
};

} // namespace veskar
