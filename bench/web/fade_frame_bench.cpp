// The frame work of a fade, timed the same way wherever it runs: built
// natively and as WebAssembly (run under node), so that scripts/bench-web can
// set the two side by side. Prints one line per measure:
//   NAME MICROSECONDS_PER_CALL KERNEL_TABLE
// and "memcpy" first, as a yardstick of the machine's memory speed.
//   veskar-fade-bench [SECONDS_PER_MEASURE]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench_pictures.h"
#include "graphics/kernel_rows.h"
#include "graphics/kernels.h"

namespace veskar::bench {
namespace {

using Clock = std::chrono::steady_clock;

// The best of several rounds of calls: the least disturbed by the other
// work of a shared machine.
double microsecondsPerCall(const std::function<void()>& work, double seconds) {
    work(); // warm caches (and, under node, the compiled code)
    double best = 1e30;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    do {
        int calls = 0;
        const auto t0 = Clock::now();
        do {
            work();
            ++calls;
        } while (Clock::now() - t0 < std::chrono::milliseconds(50));
        const double each = std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / calls;
        best = std::min(best, each);
    } while (Clock::now() < end);
    return best;
}

// Keeps the optimiser from dropping work whose result nothing reads.
volatile std::uint8_t sink;

} // namespace
} // namespace veskar::bench

int main(int argc, char** argv) {
    using namespace veskar;
    using namespace veskar::bench;
    const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
    if (!(seconds > 0) || seconds > 60) {
        std::fprintf(stderr, "veskar-fade-bench: SECONDS_PER_MEASURE must be above 0 and at most 60\n");
        return 2;
    }
    const std::string table(kernels::activeRows().name);

    // What a fade goes between: the screen shown and the one composed from a
    // background and three figures, as a scene with a full line-up is.
    const Picture prev = scenery(800, 600, 1);
    const Picture background = scenery(800, 600, 2);
    const Picture figure = scenery(320, 600, 3);
    const Picture mask = figureMask(320, 600);
    Picture next(800, 600), out(800, 600), copy(800, 600);
    int level = 0;

    const auto report = [&](const char* name, double us) {
        std::printf("%s %.2f %s\n", name, us, table.c_str());
        std::fflush(stdout);
    };
    report("memcpy", microsecondsPerCall(
                         [&] {
                             std::memcpy(copy.bytes().data(), prev.bytes().data(), prev.bytes().size());
                             sink = copy.bytes()[level++ % copy.bytes().size()];
                         },
                         seconds));
    // One step of a cross-fade over the whole screen.
    report("cross_fade", microsecondsPerCall(
                             [&] {
                                 CrossFadeScreen(next, prev, level = (level + 12) % 257, out);
                                 sink = out.row(300)[level];
                             },
                             seconds));
    // The same on every row table this build can run.
    for (const kernels::KernelRows* rows : kernels::availableRows()) {
        const std::string name = "cross_fade_rows_" + std::string(rows->name);
        std::printf("%s %.2f %s\n", name.c_str(),
                    microsecondsPerCall(
                        [&] {
                            level = (level + 12) % 257;
                            for (int y = 0; y < 600; ++y)
                                rows->crossFade(next.row(y), prev.row(y), level, 300, out.row(y));
                            sink = out.row(300)[level];
                        },
                        seconds),
                    table.c_str());
    }
    // A fade frame as the game makes it: the scene composed (the background
    // copied, three masked figures drawn), then cross-faded with the screen
    // shown before.
    report("compose_and_fade", microsecondsPerCall(
                                   [&] {
                                       next.copyFrom(background, 0, 0, 800, 600, 0, 0);
                                       for (const int x : {40, 240, 440})
                                           DrawMaskedSprite(next, figure, x, 0, mask);
                                       CrossFadeScreen(next, prev, level = (level + 12) % 257, out);
                                       sink = out.row(300)[level];
                                   },
                                   seconds));
    return 0;
}
