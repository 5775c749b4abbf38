/*
 * Runs `sprmv`: each group of name, x, y and frame count puts a sprite into the line-up and slides
 * it from the position held in its slot's S registers to the target. Every frame writes the new
 * positions back into those registers, then composes and shows the scene, until no sprite is still
 * moving. The message window stays closed for the whole move and is composed again afterwards.
 */
#include "graphics/sprite_moves.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/sjis.h"
#include "graphics/split_fields.h"
#include "script/registers.h"
#include "shell/engine.h"

namespace veskar {

namespace {
struct Move {
    int startX = 0, startY = 0;
    int targetX = 0, targetY = 0;
    int frames = 0;
};

// (target - start) * f / frames + start, rounded toward zero, in a width that
// cannot overflow for any register value.
int between(int start, int target, int f, int frames) {
    // Example: start 100, target 300, frame 15 of 30 gives 200 * 15 / 30 + 100 = 200; the only
    // caller passes frames above 0.
    const long long v = (static_cast<long long>(target) - start) * f / frames + start;
    return static_cast<int>(v);
}
} // namespace

void SpriteMoves::init() {
    // The same line-up the scene starts with.
    engine_.scene.resetLineUp();
}

void SpriteMoves::sprmv(std::string_view argument) {
    const auto fields = SplitFields(argument);
    if (!fields) {
        engine_.diagnostics.scriptProblem("sprmv: " + fields.error(), argument);
        return;
    }
    if (fields->count == 0) return;
    if (fields->count == 1 && equalsIgnoreAsciiCase(fields->field(0), "INIT")) {
        init();
        return;
    }
    // A field count that is not a multiple of four is dropped without a diagnostic.
    if (fields->count % 4 != 0) return;
    const int n = fields->count / 4;
    if (n > kMaxMovedSprites) {
        engine_.diagnostics.scriptProblem("sprmv: a line-up holds at most 4 sprites", argument);
        return;
    }

    auto& vars = engine_.vars;
    auto& run = engine_.run;
    engine_.window.CloseMessageWindow();
    // Line-ups of 1, 2, 3 and 4 sprites start at slots 0, 1, 3 and 6, so the four line-ups fill
    // slots 0 ... 9 without overlap.
    const int firstSlot = firstLineUpSlot(n);
    std::array<Move, kMaxMovedSprites> moves{};
    std::string names;
    for (int k = 0; k < n; ++k) {
        Move& m = moves[static_cast<std::size_t>(k)];
        m.targetX = fields->number(4 * k + 1);
        m.targetY = fields->number(4 * k + 2);
        // A missing frame count is kNoFieldValue, which is negative, so that sprite jumps straight
        // to its target.
        m.frames = std::min(fields->number(4 * k + 3), kMaxSpriteMoveFrames);
        m.startX = vars.S(reg::kSlotX + firstSlot + k);
        m.startY = vars.S(reg::kSlotY + firstSlot + k);
        if (k > 0) names += ',';
        names += fields->field(4 * k);
    }
    engine_.scene.SetSprites(names);
    engine_.scene.positionCount = n;

    int lastFrame = 0;
    for (int k = 0; k < n; ++k)
        lastFrame = std::max(lastFrame, moves[static_cast<std::size_t>(k)].frames);

    run.Busy = 1;
    run.InEffect = true;
    run.EffectInterrupt = 0;
    engine_.frameTimer.FrameTimerStart();
    for (int f = 0;;) {
        int moving = 0;
        for (int k = 0; k < n; ++k) {
            const Move& m = moves[static_cast<std::size_t>(k)];
            int x = m.startX, y = m.startY;
            // A count of 0 leaves the sprite at its start; a sprite counts as moving only while f
            // is below its own count.
            if (m.frames > 0 && f < m.frames) {
                x = between(m.startX, m.targetX, f, m.frames);
                y = between(m.startY, m.targetY, f, m.frames);
                ++moving;
            } else if (m.frames != 0) {
                // Frames below zero count as done: the sprite is at its target.
                x = m.targetX;
                y = m.targetY;
            }
            vars.S(reg::kSlotX + firstSlot + k) = x;
            vars.S(reg::kSlotY + firstSlot + k) = y;
        }
        if (run.EffectInterrupt != 0 && moving != 0) {
            // A click: every sprite goes to the end of its move, undrawn.
            f = lastFrame;
            continue;
        }
        if (run.EffectInterrupt != 0) vars.S(reg::kWaitClicked) = 1;
        engine_.scene.ComposeScene();
        engine_.screen.show(engine_.pictures.sceneBuffer);
        if (moving == 0) break;
        // f advances by what FrameTimerWait returns, so late frames are skipped rather than
        // slowing the move.
        f += static_cast<int>(engine_.frameTimer.FrameTimerWait(kSpriteMovePeriod));
    }
    engine_.window.ComposeMessageWindow();
    engine_.pictures.nextScreen = engine_.pictures.sceneBuffer;
    run.Busy = 0;
    run.InEffect = false;
    if (run.EffectInterrupt == 1) run.EffectInterrupt = 0;
}

} // namespace veskar
