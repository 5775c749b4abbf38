// One frame of the closing sequences against a 30 fps period: the end roll's
// column (cut from the credits, soft edges, drawn into the window) and a
// frame of a roll caption's fade (a 400 x 400 box blended row by row).

#include <benchmark/benchmark.h>

#include <chrono>

#include "core/picture.h"
#include "extras/staff_rolls.h"
#include "graphics/kernels.h"

namespace veskar::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kPeriod = 1.0 / 30.0;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Credits of 40 lines: white strokes on black, as text leaves them.
Picture credits() {
    Picture p(kCreditsWidth, 600 + kCreditsPitch * 40);
    for (int y = 600; y < p.height(); ++y)
        for (int x = 64; x < kCreditsWidth; ++x)
            if ((y % kCreditsPitch) < 28 && ((x / 3 + y / 5) % 4 == 0))
                p.setPixel(x, y, makeColour(255, 255, 255));
    return p;
}

void BM_EndRollFrame(benchmark::State& state) {
    const Picture source = credits();
    Picture column, window(800, 600);
    double total = 0;
    int v = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        StaffRolls::ComposeEndRollColumn(source, v, column);
        window.copyFrom(column, 0, 0, column.width(), column.height(), kEndRollColumnX, 0);
        benchmark::ClobberMemory();
        const double t = seconds(Clock::now() - t0);
        total += t;
        state.SetIterationTime(t);
        v = (v + 2) % source.height();
    }
    state.counters["x_period"] = total / static_cast<double>(state.iterations()) / kPeriod;
}
BENCHMARK(BM_EndRollFrame)->UseManualTime();

void BM_RollCaptionFadeFrame(benchmark::State& state) {
    Picture caption(400, 400), screen(800, 600), fade(400, 400), window(800, 600);
    caption.fill(makeColour(200, 200, 200));
    screen.fill(makeColour(20, 40, 80));
    double total = 0;
    int weight = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int r = 0; r < 400; ++r)
            CrossFadeRow(caption.row(r), screen.row(200 + r) + 3 * 200, weight, 3 * 400 / 8, fade.row(r));
        window.copyFrom(fade, 0, 0, 400, 400, 200, 200);
        benchmark::ClobberMemory();
        const double t = seconds(Clock::now() - t0);
        total += t;
        state.SetIterationTime(t);
        weight = (weight + 8) % 256;
    }
    state.counters["x_period"] = total / static_cast<double>(state.iterations()) / kPeriod;
}
BENCHMARK(BM_RollCaptionFadeFrame)->UseManualTime();

} // namespace
} // namespace veskar::bench
