// The periodic orbits natively: the page's 40 orbits of the Earth-Moon L1 family, each Earth-Moon family
// continued to its end, the search of one family for its bifurcation orbits, and one correction of a
// mid-sized orbit.
#include "model/orbits.h"
#include "median.h"
#include <benchmark/benchmark.h>
#include <cmath>

static const double em = 0.012150585609624;
static orbit fam[5000];

static void family40(benchmark::State &st) {
    int n = 0;
    for (auto _ : st) {
        family(em, 1, orbstep(em, 1), fam, 40, n);
        benchmark::DoNotOptimize(n);
    }
    st.counters["last_C"] = fam[39].c;
}

// The family of L(range(0)) from the point to its end, at the usual first step.
static void toend(benchmark::State &st) {
    const int p = static_cast<int>(st.range(0));
    int n = 0;
    for (auto _ : st) {
        family(em, p, orbstep(em, p), fam, 5000, n);
        benchmark::DoNotOptimize(n);
    }
    st.counters["orbits"] = n;
    st.counters["last_closest"] = fam[n - 1].rmin;
}

// The bifurcation orbits of L(range(0))'s whole family, the family found once beforehand.
static void bifurcation(benchmark::State &st) {
    const int p = static_cast<int>(st.range(0));
    int n = 0, nb = 0;
    family(em, p, orbstep(em, p), fam, 5000, n);
    static orbbif b[100];
    for (auto _ : st) {
        bifurcations(em, fam, n, b, 100, nb);
        benchmark::DoNotOptimize(nb);
    }
    st.counters["found"] = nb;
}

static void correction(benchmark::State &st) {
    orbit o;
    orbitat(em, 1, orbpoint(em, 1) - 20 * orbstep(em, 1), orbstep(em, 1), o);
    for (auto _ : st) {
        orbit again;
        correct(em, o.x0, o.vy0 * 1.001, again); // a guess as far off as the family's predictions
        benchmark::DoNotOptimize(again.t);
    }
}

BENCHMARK(family40)->Apply(median)->Unit(benchmark::kMillisecond);
BENCHMARK(toend)->DenseRange(1, 3)->Apply(median)->Unit(benchmark::kMillisecond);
BENCHMARK(bifurcation)->DenseRange(1, 3)->Apply(median)->Unit(benchmark::kMillisecond);
BENCHMARK(correction)->Apply(median)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
