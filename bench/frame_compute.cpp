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
BENCHMARK(sweep)->Apply(views)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(tracer)->Apply(views)->Apply(median);
BENCHMARK(plot)->Apply(views)->Apply(median);
BENCHMARK(potential)->Apply(median)->Unit(benchmark::kMicrosecond);
BENCHMARK(sampling)->Apply(median)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
