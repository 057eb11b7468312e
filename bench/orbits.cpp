// The periodic orbits natively: a family of 40 orbits about L1 at Earth-Moon from the smallest to the one
// whose Jacobi constant is C(L2), where the neck at L2 opens; and one correction of a mid-sized orbit.
#include "model/orbits.h"
#include "median.h"
#include <benchmark/benchmark.h>
#include <cmath>

static const double em = 0.012150585609624;

// The amplitude step that puts the 40th orbit at C(L2): found once, by walking the family at a fine step.
static double fortystep() {
    const double x2 = orbpoint(em, 2), r1 = std::fabs(x2 + em), r2 = std::fabs(x2 - 1 + em);
    const double cl2 = 2 * ((1 - em) / r1 + em / r2) + x2 * x2;
    static orbit o[400];
    int n = 0;
    const double dx = orbstep(em, 1) / 10;
    family(em, 1, dx, o, 400, n);
    int i = 0;
    while (i < n - 1 && o[i].c > cl2) ++i;
    return (orbpoint(em, 1) - o[i].x0) / 40;
}

static void family40(benchmark::State &st) {
    const double dx = fortystep();
    static orbit o[40];
    for (auto _ : st) {
        int n = 0;
        family(em, 1, dx, o, 40, n);
        benchmark::DoNotOptimize(n);
    }
    st.counters["last_C"] = o[39].c;
}

static void correction(benchmark::State &st) {
    orbit o;
    const double dx = orbstep(em, 1);
    orbitat(em, 1, orbpoint(em, 1) - 20 * dx, dx, o);
    for (auto _ : st) {
        orbit again;
        correct(em, o.x0, o.vy0 * 1.001, again); // a guess as far off as the family's predictions
        benchmark::DoNotOptimize(again.t);
    }
}

BENCHMARK(family40)->Apply(median)->Unit(benchmark::kMillisecond);
BENCHMARK(correction)->Apply(median)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
