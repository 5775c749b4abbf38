/*
 * Fuzz targets for the effect parsers. The input is read three ways: as an effect definition, as
 * the argument text of several effect commands, and as an animation entry. Each target aborts when
 * a parser's result breaks a limit its callers rely on, and a refused parse must give a non-empty,
 * single-line error. Animation entries also send their first frames through the JPEG decoder, and
 * small frames through both frame-doubling kernels, whose outputs must match.
 */
#include <cstdlib>
#include <string_view>

#include "fuzz_targets.h"
#include "graphics/animation.h"
#include "graphics/animation_entry.h"
#include "graphics/background_animation_args.h"
#include "graphics/double_frame.h"
#include "graphics/effect_definition.h"
#include "graphics/jpeg_decoder.h"
#include "graphics/screen_objects.h"
#include "graphics/split_fields.h"

namespace veskar::fuzz {

namespace {
std::string_view text(Bytes data) { return {reinterpret_cast<const char*>(data.data()), data.size()}; }
} // namespace

void effectDefinition(Bytes data) {
    // The first line names the section to read.
    const std::string_view all = text(data);
    const std::size_t end = all.find_first_of(std::string_view("\0\n", 2));
    const std::string_view name = all.substr(0, end == std::string_view::npos ? all.size() : end);
    // The name stops at the first NUL or LF and drops its first byte, so an input starting
    // "#FADE\n" reads section "FADE"; an empty first line passes the empty name unchanged.
    const auto section = parseEffectSection(all, name.empty() ? name : name.substr(1));
    if (!section) {
        if (section.error().empty() || section.error().find('\n') != std::string::npos) std::abort();
        return;
    }
    if (section->steps.size() > kMaxEffectSteps) std::abort();
    for (const auto& step : section->steps)
        if (step.wait < 0 || step.wait > kMaxEffectWait) std::abort();
}

void effectArguments(Bytes data) {
    const std::string_view argument = text(data);
    const BgAnimArgs bg = parseBgAnimArgs(argument);
    if (bg.frameCount() > kBgAnimSlots || bg.sequence.size() > kBgAnimSequenceLength) std::abort();
    if (bg.period < 1 || bg.period > kBgAnimMaxPeriod) std::abort();
    // Every sequence entry must index a decoded frame, in [0, frameCount).
    for (const int v : bg.sequence)
        if (v < 0 || v >= bg.frameCount()) std::abort();
    const auto fields = SplitFields(argument);
    if (fields && (fields->count < 0 || fields->count > kMaxSplitFields)) std::abort();
    const AnimationArgs anim = parseAnimationArgs(argument);
    if (anim.name.size() > 127 || anim.skip.size() > 127) std::abort();
    const ObjectCommand object = parseObjectCommand(argument);
    if (object.n.size() > argument.size() || object.name.size() > argument.size()) std::abort();
    if (parseScrollArgs(argument).name.size() > 63) std::abort();
}

void animationEntry(Bytes data) {
    // The entry's size is taken as the input's own, so every frame range must end inside the
    // input.
    const auto entry = parseAnimationEntry(data, data.size());
    if (!entry) {
        if (entry.error().empty() || entry.error().find('\n') != std::string::npos) std::abort();
        return;
    }
    const auto n = static_cast<std::size_t>(entry->frameCount);
    if (entry->kind.size() != n || entry->offset.size() != n || entry->size.size() != n) std::abort();
    for (std::size_t i = 0; i < n; ++i) {
        if (std::uint64_t{entry->offset[i]} + entry->size[i] > data.size()) std::abort();
        // Only the first four frames are decoded and their results are thrown away; the decoder
        // need only return.
        if (i < 4) (void)DecodeJpeg(data.subspan(entry->offset[i], entry->size[i]));
    }
    // Small doubled frames go through both kernels, which must agree.
    if (checkDoubledSize(*entry) && entry->width <= 64 && entry->height <= 64) {
        Picture32 frame;
        frame.resize(entry->width, entry->height);
        for (std::size_t i = 0; i < frame.pixels.size(); ++i)
            frame.pixels[i] = data[i % data.size()] * 0x01010101u;
        Picture32 a, b;
        DoubleFrame(frame, a);
        DoubleFrameReference(frame, b);
        if (!(a == b)) std::abort();
    }
}

} // namespace veskar::fuzz
