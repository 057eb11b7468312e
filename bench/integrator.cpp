// Our Dormand-Prince integrator beside Boost.odeint's controlled runge_kutta_dopri5 on Arenstorf's orbit, one
// period at the tolerance 1e-14: CPU time per period and evaluations of the derivative, and their ratios.
// The orbit's and its period's digits are Hairer, Norsett and Wanner's (Solving Ordinary Differential
// Equations I).
#include "model/dopri.h"
#include "model/force.h"
#include "model/motion.h"
#include "median.h"
#include <array>
#include <benchmark/benchmark.h>
#include <boost/numeric/odeint.hpp>
#include <cmath>
#include <cstdio>
#include <ctime>

static const double amu = 0.012277471, ax = 0.994, avy = -2.00158510637908252240537862224;
static const double aperiod = 17.0652165601579625588917206249;

using state = std::array<double, 4>;

// The mass fraction read at run time, as the program's bodies have it: a constant would let the compiler fold
// the force's 1 - mu for odeint, which ours cannot.
static volatile double runmu = amu;

// The body's equations of motion for odeint, counting its calls.
struct odeforce {
    double mu;
    long *calls;
    void operator()(const state &s, state &d, double) const {
        ++*calls;
        rates4(mu, s.data(), d.data());
    }
};

// One period by odeint at absolute and relative tolerance 1e-14; the end state in s.
static void odeperiod(state &s, long &calls) {
    namespace ode = boost::numeric::odeint;
    s = {ax, 0, 0, avy};
    auto stepper = ode::make_controlled(1e-14, 1e-14, ode::runge_kutta_dopri5<state>());
    ode::integrate_adaptive(stepper, odeforce{runmu, &calls}, s, 0.0, aperiod, 1e-3);
}

// One period by the program's moving body: what the page runs.
static void ourperiod(body &b) {
    release(b, amu, ax, 0, 0, avy);
    while (b.t != aperiod && b.end == endnone) advance(b, aperiod);
}

// The evaluations of ours over one period: the integrator the body runs on, driven the same way, counting.
static long ourcalls() {
    long calls = 0, steps = 0;
    const double mu = runmu;
    const auto d = [mu, &calls](const double s[4], double ds[4]) {
        ++calls;
        rates4(mu, s, ds);
    };
    double s[4] = {ax, 0, 0, avy}, k[7][4], t = 0, h = 1e-3;
    d(s, k[0]);
    while (dprun<4>(
               d, [](const double *) { return false; }, s, k, t, aperiod, h, steps, maxtry) == dptired) {}
    return calls;
}

static void ours(benchmark::State &st) {
    for (auto _ : st) {
        body b;
        ourperiod(b);
        benchmark::DoNotOptimize(b.x);
    }
}

static void odeint(benchmark::State &st) {
    long calls = 0;
    for (auto _ : st) {
        state s;
        odeperiod(s, calls);
        benchmark::DoNotOptimize(s[0]);
    }
}

// CPU seconds per period of one, over at least a second of periods.
template <class Fn> static double cpuper(Fn fn) {
    long n = 0;
    const std::clock_t c0 = std::clock();
    while (std::clock() - c0 < CLOCKS_PER_SEC) fn(), ++n;
    return static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC / n;
}

BENCHMARK(ours)->Apply(median)->Unit(benchmark::kMicrosecond);
BENCHMARK(odeint)->Apply(median)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // side by side, alternating, so both see the same load
    double tours = 0, tode = 0;
    for (int i = 0; i < 3; ++i) {
        body b;
        tours += cpuper([&] { ourperiod(b); });
        long calls = 0;
        state s;
        tode += cpuper([&] { odeperiod(s, calls); });
    }
    long odecalls = 0;
    state s;
    odeperiod(s, odecalls);
    body b;
    ourperiod(b);
    const long calls = ourcalls();
    std::printf("one period at 1e-14: ours %.1f us, %ld evaluations, closes within %.1e; odeint %.1f us, %ld "
                "evaluations, closes within %.1e\n",
                tours / 3 * 1e6, calls, std::hypot(b.x - ax, b.y), tode / 3 * 1e6, odecalls,
                std::hypot(s[0] - ax, s[1]));
    std::printf("ours / odeint: CPU time %.2f, evaluations %.2f\n", tours / tode,
                static_cast<double>(calls) / odecalls);
}
