// Effects and animations, each against memcpy of the bytes it writes, timed
// in the same run: "x_memcpy" is its time over memcpy's, "goal" the most it
// should be. The animation frame reports "x_period": decoding and drawing one
// frame over the 33 ms a 30 fps animation allows.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench_pictures.h"
#include "graphics/double_frame.h"
#include "graphics/jpeg_decoder.h"
#include "graphics/jpeg_encoder.h"
#include "graphics/kernels.h"

namespace veskar::bench {
namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

Picture32 frame32(const Picture& p) {
    Picture32 f;
    f.resize(p.width(), p.height());
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const std::uint8_t* s = p.row(y) + 3 * x;
            f.row(y)[x] = s[0] | (s[1] << 8) | (static_cast<std::uint32_t>(s[2]) << 16);
        }
    return f;
}

void doubleFrame(benchmark::State& state, void (*kernel)(const Picture32&, Picture32&)) {
    const Picture32 frame = frame32(scenery(400, 300, 4));
    Picture32 doubled;
    doubled.resize(800, 600);
    std::vector<std::uint32_t> copy(800 * 600);
    double kernelTime = 0, copyTime = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        kernel(frame, doubled);
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        std::memcpy(copy.data(), doubled.pixels.data(), copy.size() * 4);
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        kernelTime += seconds(t1 - t0);
        copyTime += seconds(t2 - t1);
        state.SetIterationTime(seconds(t1 - t0));
    }
    state.counters["x_memcpy"] = kernelTime / copyTime;
    state.counters["goal"] = 3;
}

void BM_DoubleFrame(benchmark::State& state) { doubleFrame(state, DoubleFrame); }
void BM_DoubleFrameReference(benchmark::State& state) { doubleFrame(state, DoubleFrameReference); }
BENCHMARK(BM_DoubleFrame)->UseManualTime();
BENCHMARK(BM_DoubleFrameReference)->UseManualTime();

// One tint frame of `effect`: a colour screen blended over the shown one.
void BM_FlashFrame(benchmark::State& state) {
    const Picture next = scenery(800, 600, 5);
    Picture colour(800, 600), out(800, 600), copy(800, 600);
    double kernelTime = 0, copyTime = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        colour.fill(makeColour(255, 255, 255));
        CrossFadeScreen(colour, next, 128, out);
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        std::memcpy(copy.bytes().data(), out.bytes().data(), out.bytes().size());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        kernelTime += seconds(t1 - t0);
        copyTime += seconds(t2 - t1);
        state.SetIterationTime(seconds(t1 - t0));
    }
    state.counters["x_memcpy"] = kernelTime / copyTime;
}
BENCHMARK(BM_FlashFrame)->UseManualTime();

// One doubled animation frame: decode a 400 x 300 JPEG, double it, and
// convert it into the 24-bit window; against a 30 fps period.
void BM_AnimationFrame(benchmark::State& state) {
    const auto jpeg = EncodeJpeg(scenery(400, 300, 6), 90);
    Picture32 frame, doubled;
    frame.resize(400, 300);
    Picture window(800, 600);
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const auto decoded = DecodeJpeg(jpeg);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) {
                const std::uint8_t* s = decoded->row(y) + 3 * x;
                frame.row(y)[x] = s[0] | (s[1] << 8) | (static_cast<std::uint32_t>(s[2]) << 16);
            }
        DoubleFrame(frame, doubled);
        for (int y = 0; y < 600; ++y) {
            std::uint8_t* d = window.row(y);
            const std::uint32_t* s = doubled.row(y);
            for (int x = 0; x < 800; ++x, d += 3) {
                d[0] = static_cast<std::uint8_t>(s[x]);
                d[1] = static_cast<std::uint8_t>(s[x] >> 8);
                d[2] = static_cast<std::uint8_t>(s[x] >> 16);
            }
        }
        benchmark::ClobberMemory();
        const double t = seconds(Clock::now() - t0);
        total += t;
        state.SetIterationTime(t);
    }
    state.counters["x_period"] = total / static_cast<double>(state.iterations()) / 0.0333;
}
BENCHMARK(BM_AnimationFrame)->UseManualTime();

} // namespace
} // namespace veskar::bench
