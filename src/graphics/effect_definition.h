#pragma once
// The `effect` definition script: named sections of shakes, flashes, tints and
// negative flashes, read into the steps an `effect` command plays.
//
//   :THUNDER
//   F,40,FGGG,60,F,40
//   S,30,8,0,-8,0,4,0
//   N,40,40

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "core/picture.h"

namespace veskar {

enum class EffectKind : std::int32_t {
    Wait = 0,     // an item of an unknown form: only its wait
    Shake = 1,    // the main window moved by (value, value2)
    Show = 2,     // the screen as it is
    Fill = 3,     // the whole screen one colour (value)
    Tint = 4,     // the screen blended towards a colour (value) by weight value2
    Negative = 5, // every byte b as 255 - b
};

struct EffectStep {
    EffectKind kind = EffectKind::Wait;
    std::int32_t value = 0;
    std::int32_t value2 = 0;
    std::int32_t wait = 0; // ms
    bool operator==(const EffectStep&) const = default;
};

constexpr std::size_t kMaxEffectSteps = 200;
// The longest wait of one step; longer ones hold the game for no purpose.
constexpr std::int32_t kMaxEffectWait = 60000;

struct EffectSection {
    bool found = false;
    std::vector<EffectStep> steps;
};

// Finds the section ":NAME" (case ignored) in the definition text (lines ended
// by NUL or LF) and reads its steps up to the next line starting with ":".
// A missing section is not an error (found stays false). A number that is
// not one, a negative or overlong wait, or more than 200 steps refuses the
// section with a message naming the line.
std::expected<EffectSection, std::string> parseEffectSection(std::string_view definition,
                                                             std::string_view name);

} // namespace veskar
