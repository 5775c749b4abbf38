#pragma once
// The argument of `bg_anim`: END, RELEASE, a list of pictures or an OFS list
// of shifted copies of the screen, each with an optional frame sequence.
//
//   bg_anim 10,RAIN1,RAIN2,RAIN3          three pictures in turn, every 10 passes
//   bg_anim 10,A01,A02,#0101              A01, A02, A01, A02 ...
//   bg_anim 10,A01,A02,A03,>012           once, at 300 ms a frame
//   bg_anim OFS,4,0,0,0,128,0,4,#01       the screen and a ghost 4 pixels lower

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veskar {

constexpr int kBgAnimSlots = 32;
constexpr int kBgAnimSequenceLength = 128;
// Periods are counted in main-loop passes; the one-shot form waits 30 ms per pass.
constexpr int kBgAnimMaxPeriod = 2000;

enum class BgAnimForm { Nothing, End, Release, Pictures, Offsets };

struct BgAnimShift {
    int weight = 0; // 0 ... 256: how much of the ghost shows
    int x = 0, y = 0;
};

struct BgAnimArgs {
    BgAnimForm form = BgAnimForm::Nothing;
    int period = 1;                  // passes per step, 1 ... kBgAnimMaxPeriod
    std::vector<std::string> names;  // picture form
    std::vector<BgAnimShift> shifts; // offset form
    std::vector<int> sequence;       // frame numbers; empty: the frames in order
    bool oneShot = false;            // ">" in place of "#"
    // What was odd about the argument (sequence entries naming no frame,
    // periods out of range), for the author; the rest still plays.
    std::vector<std::string> notes;

    int frameCount() const {
        return form == BgAnimForm::Offsets ? static_cast<int>(shifts.size()) : static_cast<int>(names.size());
    }
};

// Reads the argument (upper-cased first). An empty first frame gives
// BgAnimForm::Nothing.
BgAnimArgs parseBgAnimArgs(std::string_view argument);

} // namespace veskar
