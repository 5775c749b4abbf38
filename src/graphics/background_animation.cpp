/*
 * Carries out `bg_anim`. It parses the argument, reports any notes, then ends the animation,
 * releases the slots or builds new frames. Building fills up to 32 persistent slots, either with
 * loaded pictures or with shifted, blended copies of the scene, and keeps each slot's clean window
 * area. Then it either plays the frames once, blocking, or sets bgAnimFrameCount so that step(),
 * called each main-loop pass, cycles through bgAnimSequence. While frames are live, composeWindow,
 * drawWindow and drawIntoFrames let the window and its text be drawn into every frame. end() turns
 * the frame shown last into the background.
 */
#include "graphics/background_animation.h"

#include <algorithm>
#include <cstdlib>

#include "core/sjis.h"
#include "graphics/kernels.h"
#include "graphics/scene_args.h"
#include "platform/clock.h"
#include "shell/engine.h"

namespace veskar {

namespace {
// The one-shot form waits this many ms per pass of its period.
constexpr int kOneShotPassMs = 30;
// ... and ends after a minute at most, whatever its numbers say.
constexpr std::uint32_t kOneShotMaxMs = 60000;
} // namespace

void BackgroundAnimation::bg_anim(std::string_view argument) {
    auto& run = engine_.run;
    // Busy is restored to its earlier value rather than cleared, so a caller that was already busy
    // stays busy.
    const std::uint8_t wasBusy = run.Busy;
    run.Busy = 1;
    const BgAnimArgs args = parseBgAnimArgs(argument);
    // Problems with the argument are reported joined by "; ", for example "bg_anim: A; B", and the
    // command still runs.
    if (!args.notes.empty()) {
        std::string said = "bg_anim: ";
        for (std::size_t i = 0; i < args.notes.size(); ++i)
            said += (i == 0 ? "" : "; ") + args.notes[i];
        engine_.diagnostics.scriptProblem(said, argument);
    }
    switch (args.form) {
    case BgAnimForm::End:
        end();
        break;
    case BgAnimForm::Release:
        release();
        break;
    case BgAnimForm::Pictures:
    case BgAnimForm::Offsets:
        build(args);
        break;
    case BgAnimForm::Nothing:
        break;
    }
    run.Busy = wasBusy;
}

void BackgroundAnimation::createSlot(int i) {
    const auto& d = engine_.definition;
    BgAnimFrame& slot = bgAnimFrames[static_cast<std::size_t>(i)];
    // The window pictures take the text window's size, with negative sizes clamped to 0.
    slot.frame.resize(kScreenWidth, kScreenHeight);
    slot.cleanWindow.resize(std::max(0, d.TXW_SIZE_X), std::max(0, d.TXW_SIZE_Y));
    slot.window.resize(std::max(0, d.TXW_SIZE_X), std::max(0, d.TXW_SIZE_Y));
}

void BackgroundAnimation::keepWindowArea(BgAnimFrame& slot) {
    const auto& d = engine_.definition;
    // Copies the window rectangle of the frame, at the window's offset, to (0, 0) of cleanWindow.
    slot.cleanWindow.copyFrom(slot.frame, d.TXW_OFS_X, d.TXW_OFS_Y, d.TXW_SIZE_X, d.TXW_SIZE_Y, 0, 0);
}

void BackgroundAnimation::build(const BgAnimArgs& args) {
    // The animation counts as stopped while it is built, so step and the window helpers touch no
    // half-built frames.
    bgAnimFrameCount = 0;
    // The sequence starts as 0, 1, 2, ... and the given steps overwrite its start. A length of 0
    // later means the frames are played in order.
    for (int k = 0; k < kBgAnimSequenceLength; ++k)
        bgAnimSequence[static_cast<std::size_t>(k)] = k;
    bgAnimLength = 0;
    bgAnimPeriod = args.period;
    for (const int v : args.sequence)
        bgAnimSequence[static_cast<std::size_t>(bgAnimLength++)] = v;

    const int frames = args.frameCount();
    // Only slots beyond those already allocated are created. If 3 were allocated and 5 are needed,
    // slots 3 and 4 are made and the count becomes 5.
    for (int i = bgAnimAllocated; i < frames; ++i)
        createSlot(i);
    bgAnimAllocated = std::max(bgAnimAllocated, frames);
    if (args.form == BgAnimForm::Offsets)
        buildOffsets(args);
    else
        buildPictures(args);

    // The one-shot form returns before bgAnimLength defaults to the frame count, so a one-shot
    // whose sequence kept no entry shows nothing.
    if (args.oneShot) {
        playOnce();
        return;
    }
    if (bgAnimLength == 0) bgAnimLength = frames;
    // The old position is kept but clamped into the new sequence: position 7 with a new length of
    // 4 becomes 3, and the next step goes to 0.
    bgAnimPos = std::min(bgAnimPos, std::max(0, bgAnimLength - 1));
    bgAnimFrameCount = frames;
    engine_.input.UpdateCommandAvailability();
    engine_.window.ComposeScreenWithWindow();
}

void BackgroundAnimation::buildPictures(const BgAnimArgs& args) {
    bgAnimOffsetMode = false;
    for (int i = 0; i < args.frameCount(); ++i) {
        const auto slot = static_cast<std::size_t>(i);
        const std::string& name = args.names[slot];
        // A slot that already holds the picture of that name is not loaded again.
        if (bgAnimNames[slot] == name) continue;
        // A missing picture keeps the frame the slot had.
        engine_.pictures.LoadPicture(name, bgAnimFrames[slot].frame);
        keepWindowArea(bgAnimFrames[slot]);
        bgAnimNames[slot] = name;
    }
}

void BackgroundAnimation::buildOffsets(const BgAnimArgs& args) {
    bgAnimOffsetMode = true;
    const Picture& scene = engine_.pictures.sceneBuffer;
    const Picture& next = engine_.pictures.nextScreen;
    for (int i = 0; i < args.frameCount(); ++i) {
        const auto slot = static_cast<std::size_t>(i);
        const BgAnimShift& s = args.shifts[slot];
        Picture& frame = bgAnimFrames[slot].frame;
        // The frame gets the scene unshifted, then again at (x, y), so any area the shifted copy
        // leaves uncovered keeps the unshifted scene.
        frame.resize(kScreenWidth, kScreenHeight);
        frame.copyFrom(scene, 0, 0, kScreenWidth, kScreenHeight, 0, 0);
        frame.copyFrom(scene, 0, 0, kScreenWidth, kScreenHeight, s.x, s.y);
        // The ghost: the screen shifted by (x, y) blended in by its weight.
        // A shift to the left takes the source from column |x| instead.
        const int column = static_cast<int>(std::clamp<long long>(std::llabs(s.x), 0, kScreenWidth));
        // The bytes left in a row after |x| columns, at 3 per pixel, divided by 8. On an
        // 800-pixel-wide screen with x = 4, this gives 3 × 796 / 8 = 298.
        const int groups = 3 * (kScreenWidth - column) / 8;
        // The blend is skipped when its weight is 0, when no columns remain, or when the next
        // screen is smaller than the screen.
        if (s.weight != 0 && groups > 0 && next.width() >= kScreenWidth && next.height() >= kScreenHeight) {
            // A shift to the right reads from column 0 and writes at column x. A shift to the left
            // reads from column |x| and writes at column 0.
            const int src = s.x < 0 ? column : 0, dst = s.x < 0 ? 0 : column;
            for (int r = 0; r < kScreenHeight; ++r) {
                // Each row r blends next-screen row r + y with row r. With y = 4, the last 4 rows
                // have no source and keep what was drawn.
                const long long from = static_cast<long long>(r) + s.y;
                if (from < 0 || from >= kScreenHeight) continue;
                CrossFadeRow(next.row(static_cast<int>(from)) + 3 * src, next.row(r) + 3 * src, s.weight,
                             groups, frame.row(r) + 3 * dst);
            }
        }
        keepWindowArea(bgAnimFrames[slot]);
        // The slot no longer holds a named picture.
        bgAnimNames[slot].clear();
    }
}

void BackgroundAnimation::playOnce() {
    auto& timer = engine_.frameTimer;
    timer.FrameTimerStart();
    const std::uint32_t start = engine_.clock.tickCount();
    // Unsigned subtraction keeps the 60-second limit working across a wrap of the tick counter.
    for (int pos = 0; pos < bgAnimLength && engine_.clock.tickCount() - start < kOneShotMaxMs;) {
        const auto frame = static_cast<std::size_t>(bgAnimSequence[static_cast<std::size_t>(pos)]);
        engine_.screen.showAt(bgAnimFrames[frame].frame, 0, 0);
        // The wait is period × 30 ms, for example 300 ms at period 10. The position advances by
        // the count the wait returns.
        pos +=
            static_cast<int>(timer.FrameTimerWait(static_cast<std::uint32_t>(bgAnimPeriod * kOneShotPassMs)));
        if (engine_.run.closeRequested()) break;
    }
    bgAnimFrameCount = 0;
    engine_.run.WindowShown = false;
}

void BackgroundAnimation::end() {
    auto& pictures = engine_.pictures;
    auto& scene = engine_.scene;
    // Read before the count is cleared, so a running picture animation is still adopted.
    const bool wasRunning = bgAnimFrameCount != 0;
    bgAnimFrameCount = 0;
    // Frames made from the scene are not adopted. Instead the background is reloaded by name and
    // the screen recomposed.
    if (bgAnimOffsetMode) {
        scene.loadBackground(scene.bgName);
        scene.ComposeScene();
        engine_.window.ComposeScreenWithWindow();
        engine_.screen.show(pictures.nextScreen);
    } else if (wasRunning || bgAnimAllocated > 0) {
        // bgAnimAllocated is at least 1 here, because a running animation has at least one
        // allocated frame, so the clamp's upper bound is never negative.
        const auto current = static_cast<std::size_t>(std::clamp(bgAnimCurrent, 0, bgAnimAllocated - 1));
        const BgAnimFrame& slot = bgAnimFrames[current];
        const auto& d = engine_.definition;
        scene.bgName =
            fitField(bgAnimNames[current], kSceneNameField, "a background name", engine_.diagnostics);
        pictures.bgPicture = slot.frame;
        // The frame's clean window area is pasted back, removing the message window that
        // drawWindow drew into it.
        pictures.bgPicture.copyFrom(slot.cleanWindow, 0, 0, slot.cleanWindow.width(),
                                    slot.cleanWindow.height(), d.TXW_OFS_X, d.TXW_OFS_Y);
        pictures.sceneBuffer = pictures.bgPicture;
        // The screen the window shows from now on is that frame too, not the
        // one from before the animation.
        pictures.nextScreen = pictures.sceneBuffer;
        engine_.window.ComposedWindowValid = false;
        engine_.window.ComposeMessageWindow();
    }
    engine_.layout.newPage();
    engine_.input.UpdateCommandAvailability();
}

void BackgroundAnimation::release() {
    bgAnimFrameCount = 0;
    // Outside MemorySaveMode the slots and their names are kept, so a later `bg_anim` naming the
    // same pictures skips loading them.
    if (engine_.settings.MemorySaveMode != 0) {
        for (int i = 0; i < bgAnimAllocated; ++i) {
            bgAnimFrames[static_cast<std::size_t>(i)] = BgAnimFrame{};
            bgAnimNames[static_cast<std::size_t>(i)].clear();
        }
        bgAnimAllocated = 0;
    }
    engine_.window.ComposeMessageWindow();
    engine_.layout.newPage();
    engine_.input.UpdateCommandAvailability();
}

void BackgroundAnimation::step(int frameCounter) {
    // bgAnimPeriod is at least 1, so the modulo is defined. At period 10 a frame changes on passes
    // 0, 10, 20 and so on.
    if (bgAnimFrameCount == 0 || bgAnimLength <= 0 || frameCounter % bgAnimPeriod != 0) return;
    // The position advances before the lookup, so after a build at position 0 the first frame
    // shown is sequence[1].
    bgAnimPos = (bgAnimPos + 1) % bgAnimLength;
    bgAnimCurrent = bgAnimSequence[static_cast<std::size_t>(bgAnimPos)];
    const BgAnimFrame& slot = currentSlot();
    auto& pictures = engine_.pictures;
    // In play mode the frame, which already carries the window, is shown as it is. With the window
    // hidden, the clean window area is pasted over it through nextScreen. In other modes nothing
    // is shown, though the position still advances.
    if (engine_.run.ScreenMode == screen_mode::kPlay) {
        engine_.screen.showAt(slot.frame, 0, 0);
    } else if (engine_.run.ScreenMode == screen_mode::kWindowHidden) {
        const auto& d = engine_.definition;
        pictures.nextScreen.copyFrom(slot.frame, 0, 0, slot.frame.width(), slot.frame.height(), 0, 0);
        pictures.nextScreen.copyFrom(slot.cleanWindow, 0, 0, slot.cleanWindow.width(),
                                     slot.cleanWindow.height(), d.TXW_OFS_X, d.TXW_OFS_Y);
        engine_.screen.show(pictures.nextScreen);
    }
}

const BgAnimFrame& BackgroundAnimation::currentSlot() const {
    // Clamped because bgAnimCurrent comes from sequence values.
    return bgAnimFrames[static_cast<std::size_t>(std::clamp(bgAnimCurrent, 0, kBgAnimSlots - 1))];
}

const Picture& BackgroundAnimation::currentFrame() const { return currentSlot().frame; }

void BackgroundAnimation::composeWindow(const std::function<void(const Picture&, Picture&)>& blend) {
    // Only frames of the running animation are touched. Once the count is 0, all three helpers do
    // nothing.
    for (int i = 0; i < bgAnimFrameCount; ++i) {
        BgAnimFrame& slot = bgAnimFrames[static_cast<std::size_t>(i)];
        blend(slot.cleanWindow, slot.window);
    }
}

void BackgroundAnimation::drawWindow() {
    const auto& d = engine_.definition;
    for (int i = 0; i < bgAnimFrameCount; ++i) {
        BgAnimFrame& slot = bgAnimFrames[static_cast<std::size_t>(i)];
        slot.frame.copyFrom(slot.window, 0, 0, slot.window.width(), slot.window.height(), d.TXW_OFS_X,
                            d.TXW_OFS_Y);
    }
}

void BackgroundAnimation::drawIntoFrames(const std::function<void(Picture&)>& draw) {
    for (int i = 0; i < bgAnimFrameCount; ++i)
        draw(bgAnimFrames[static_cast<std::size_t>(i)].frame);
}

} // namespace veskar
