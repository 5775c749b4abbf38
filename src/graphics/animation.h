#pragma once
// `anim` and its doubled form: an animation entry played blocking, frame by
// frame from its archive file, on a fixed schedule that drops frames to keep
// time with its sound track, cut short by a click when the script allows it.

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/picture.h"
#include "graphics/animation_entry.h"
#include "graphics/double_frame.h"

namespace veskar {

class Engine;

// name, x, y, skip: each field starts after the first comma or blank from
// the start of the one before; a field with none repeats the one before.
struct AnimationArgs {
    std::string name;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::string skip; // an expression
};
AnimationArgs parseAnimationArgs(std::string_view argument);

// When a position is due, in ms after the start: P per frame, and for the
// doubled form 33 ms reads as 33.333 and 15 as 66.666 (15 frames a second).
std::uint32_t animationDueTime(std::int32_t period, bool doubled, std::int32_t pos);

// The schedule's step after a frame: how far pos advances, how many
// positions were dropped and how long to sleep. `late` is the time now less
// the due time of pos (negative when early).
struct AnimationStep {
    std::int32_t advance = 1;
    std::int32_t lag = 0;
    std::int32_t sleep = 0;
};
AnimationStep animationStep(std::int64_t late, std::int32_t period);

class Animations {
public:
    explicit Animations(Engine& engine) : engine_(engine) {}

    void PlayAnimation(std::string_view argument) { play(argument, false); }
    void PlayAnimationDoubled(std::string_view argument) { play(argument, true); }

private:
    void play(std::string_view argument, bool doubled);
    // Reads frame i's data from AnimationFile at the entry's start + offset[i].
    bool readFrame(std::size_t i);
    // Decodes the frame read last and draws it: false when it cannot be decoded.
    bool showFrame(std::size_t i, bool full, bool doubled, int x, int y);
    void drawDoubled(const Picture& decoded, int fx, int fy, int x, int y);
    void fail(const std::string& what);

    Engine& engine_;
    std::ifstream AnimationFile;
    std::uint64_t entryStart_ = 0;
    std::string entryName_;
    AnimationEntry entry_;
    std::vector<std::uint8_t> frameBytes_;
    Picture32 frame32_;
    Picture32 doubled32_;
    bool failed_ = false;
};

} // namespace veskar
