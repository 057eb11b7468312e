// The tubes natively: the four tubes of one Earth-Moon L1 orbit, 100 bodies each, to the section, as the
// page will ask for them in its worker (where 150 ms is the most they may take); and each tube alone, the
// outer ones costing most as their bodies fly to their time limit without meeting the section.
#include "model/manifold.h"
#include <benchmark/benchmark.h>

static const double em = 0.012150585609624;

// The orbit 21 usual steps out from L1: C = 3.168, just below C(L2), so the necks at L1 and L2 are open.
static orbit chosen() {
    orbit o{};
    const double dx = orbstep(em, 1);
    orbitat(em, 1, orbpoint(em, 1) - 21 * dx, dx, o);
    return o;
}

static const int bodies = 100;

// One tube (0 unstable inner, 1 unstable outer, 2 stable inner, 3 stable outer) of orbit o into pt; the
// number of its bodies on the section.
static int one(const orbit &o, int which, tubepoint pt[]) {
    tube(em, 1, o, which / 2 == 0 ? tubeunstable : tubestable, which % 2 == 0 ? tubeinner : tubeouter, pt,
         bodies);
    int cut = 0;
    for (int i = 0; i < bodies; ++i) cut += pt[i].end == tubecut;
    return cut;
}

static void four(benchmark::State &st) {
    const orbit o = chosen();
    static tubepoint pt[bodies];
    int cut = 0;
    for (auto _ : st) {
        cut = 0;
        for (int which = 0; which < 4; ++which) cut += one(o, which, pt);
    }
    st.counters["on_section"] = cut;
}

static void each(benchmark::State &st) {
    const orbit o = chosen();
    static tubepoint pt[bodies];
    int cut = 0;
    for (auto _ : st) cut = one(o, static_cast<int>(st.range(0)), pt);
    st.counters["on_section"] = cut;
}

// Ten repetitions reported as mean, median and spread; the figures to quote are the medians.
static void median(benchmark::internal::Benchmark *b) {
    b->Repetitions(10)->ReportAggregatesOnly(true)->MinTime(0.5);
}
BENCHMARK(four)->Apply(median)->Unit(benchmark::kMillisecond);
BENCHMARK(each)->DenseRange(0, 3)->Apply(median)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
