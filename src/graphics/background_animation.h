#pragma once
// The looping background animation of `bg_anim`: up to 32 frames (pictures,
// or shifted copies of the screen) kept with their window areas, advanced
// by the main loop every few passes. While it runs, the message window and
// its text are drawn into every frame.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "core/picture.h"
#include "graphics/background_animation_args.h"

namespace veskar {

class Engine;

struct BgAnimFrame {
    Picture frame;       // 800 x 600
    Picture cleanWindow; // the frame's window area without the window
    Picture window;      // that area with the message window over it
};

class BackgroundAnimation {
public:
    explicit BackgroundAnimation(Engine& engine) : engine_(engine) {}

    // `bg_anim` in all its forms.
    void bg_anim(std::string_view argument);
    // Whether an animation runs (input and the menus hold back meanwhile).
    bool bgAnimActive() const { return bgAnimFrameCount != 0; }
    // One main-loop pass: every `bgAnimPeriod` passes the next frame is shown.
    void step(int frameCounter);
    // Start-up: no animation; the slots are kept.
    void reset() { bgAnimFrameCount = 0; }

    // --- For the message window and the text while an animation runs --------
    // The window blended over each frame's clean window area, by `blend`
    // (clean area in, window picture out).
    void composeWindow(const std::function<void(const Picture& clean, Picture& out)>& blend);
    // Each frame's window picture into its frame.
    void drawWindow();
    // Runs `draw` on every frame.
    void drawIntoFrames(const std::function<void(Picture& frame)>& draw);
    // The frame shown last.
    const Picture& currentFrame() const;

    std::array<BgAnimFrame, kBgAnimSlots> bgAnimFrames;
    int bgAnimAllocated = 0;
    std::array<std::string, kBgAnimSlots> bgAnimNames;
    std::array<int, kBgAnimSequenceLength> bgAnimSequence{};
    int bgAnimLength = 0;
    int bgAnimPos = 0;
    int bgAnimCurrent = 0;
    int bgAnimPeriod = 1;
    int bgAnimFrameCount = 0;
    bool bgAnimOffsetMode = false;

private:
    void end();
    void release();
    void build(const BgAnimArgs& args);
    void buildPictures(const BgAnimArgs& args);
    void buildOffsets(const BgAnimArgs& args);
    void playOnce();
    void createSlot(int i);
    void keepWindowArea(BgAnimFrame& slot);
    const BgAnimFrame& currentSlot() const;

    Engine& engine_;
};

} // namespace veskar
