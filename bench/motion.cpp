// The moving body's work natively: steps per second of the integrator, one animation frame of a moving body,
// and the trace of its zero-velocity curve (once per release).
#include "model/model.h"
#include "model/motion.h"
#include "plot/plot.h"
#include "settings.h"
#include "median.h"
#include <benchmark/benchmark.h>

using benchmark::Counter;

// Arenstorf's periodic orbit: close passes by the smaller mass and long arcs, a fair mix of step sizes.
static const double amu = 0.012277471, ax = 0.994, avy = -2.00158510637908252240537862224;
static const double aperiod = 17.0652165601579625588917206249;

// One period of the orbit per iteration; the rate counter is accepted steps per second.
static void steps(benchmark::State &st) {
    long n = 0;
    for (auto _ : st) {
        body b;
        release(b, amu, ax, 0, 0, avy);
        while (b.t != aperiod && b.end == endnone) advance(b, aperiod);
        n += b.n;
    }
    st.counters["steps"] = Counter(static_cast<double>(n), Counter::kIsRate);
}

// What the page asks of a body each animation frame: 3 time units a second at 60 frames a second. The body
// goes round the orbit again and again, so frames with close passes and frames with long arcs both count.
static void frame(benchmark::State &st) {
    body b;
    release(b, amu, ax, 0, 0, avy);
    for (auto _ : st) {
        if (b.t + 0.05 > aperiod) release(b, amu, ax, 0, 0, avy);
        advance(b, b.t + 0.05); // out of line and writing b: nothing for the compiler to drop
    }
}

// The zero-velocity curve of a body released at rest between the masses, in the default view at f = 0.1.
static void zvcurve(benchmark::State &st) {
    static pixseg segs[20000];
    settings(0.1, 1);
    model_update();
    body b;
    release(b, f, 0.3, 0.5, 0, 0);
    for (auto _ : st) benchmark::DoNotOptimize(curve(-b.c0 / 2, segs, 20000));
}

BENCHMARK(steps)->Apply(median)->Unit(benchmark::kMillisecond);
BENCHMARK(frame)->Apply(median)->Unit(benchmark::kMicrosecond);
BENCHMARK(zvcurve)->Apply(median)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
