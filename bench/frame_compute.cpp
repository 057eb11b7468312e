// The program's own work per frame, with OpenGL and GLUT replaced by functions that do nothing.
#include "app/app.h"
#include "model/model.h"
#include "plot/plot.h"
#include "settings.h"
#include "median.h"
#include <benchmark/benchmark.h>

using benchmark::Counter;

// Per-item time of a benchmark whose every iteration does n items.
static Counter per(double n) { return Counter(n, Counter::kIsIterationInvariantRate | Counter::kInvert); }

static void frame(benchmark::State &st) {
    settings(0.1, static_cast<int>(st.range(0)));
    for (auto _ : st) display();
}

// A frame of a closer view, beside frame: the views the checks use, 8 and 200 times around M2 (on the axis,
// half sampled and mirrored) and around L4 (off it, sampled whole), at the start's f 0.1.
static void closer(benchmark::State &st) {
    settings(0.1, static_cast<int>(st.range(0)));
    const double z = static_cast<double>(st.range(1));
    if (st.range(2) == 0)
        setzoom(z, 1 - f, 0);
    else
        setzoom(z, 0.5 - f, 0.8660254037844386);
    for (auto _ : st) display();
}

static void closerviews(benchmark::internal::Benchmark *b) {
    b->ArgNames({"cont", "zoom", "onl4"})->Unit(benchmark::kMillisecond);
    for (int mode : {1, 2})
        for (int z : {1, 8, 200})
            for (int l4 : {0, 1}) b->Args({mode, z, l4});
}

// Every mass fraction the keys can reach, one frame each.
static void sweep(benchmark::State &st) {
    settings(0.1, static_cast<int>(st.range(0)));
    for (auto _ : st)
        for (int k = 1; k <= 500; ++k) {
            f = fraction(k);
            display();
        }
    st.counters["per_frame"] = per(500);
}

static void tracer(benchmark::State &st) {
    settings(0.1, static_cast<int>(st.range(0)));
    model_update();
    setlevel();
    for (auto _ : st) drwcont();
}

static void plot(benchmark::State &st) {
    settings(0.1, static_cast<int>(st.range(0)));
    model_update();
    for (auto _ : st) contour();
}

// One call of pot after another over the tracer's grid.
static void potential(benchmark::State &st) {
    settings(0.1, 1);
    model_update();
    const double dx = (xmax - xmin) / cellcols, dy = ymax / cellrows;
    for (auto _ : st)
        for (int j = 0; j < samplerows; ++j)
            for (int i = 0; i < samplecols; ++i) benchmark::DoNotOptimize(pot(i * dx + xmin, j * dy));
    st.counters["per_pot"] = per(samplerows * samplecols);
}

// Both views: the normal contours (cont 1) and the Lagrangian points (cont 2).
static void views(benchmark::internal::Benchmark *b) {
    b->ArgName("cont")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
}

// The tracer with no levels: its samplerows x samplecols samples of the potential, taken as a frame takes
// them, and its walk over the cells, which have nothing to draw.
static void sampling(benchmark::State &st) {
    settings(0.1, 1);
    model_update();
    level = 0;
    for (auto _ : st) drwcont();
    st.counters["per_pot"] = per(samplerows * samplecols);
}

BENCHMARK(frame)->Apply(views)->Apply(median);
BENCHMARK(closer)->Apply(closerviews)->Apply(median);
BENCHMARK(sweep)->Apply(views)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(tracer)->Apply(views)->Apply(median);
BENCHMARK(plot)->Apply(views)->Apply(median);
BENCHMARK(potential)->Apply(median)->Unit(benchmark::kMicrosecond);
BENCHMARK(sampling)->Apply(median)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
