// The plot of one frame drawn into the test recorder, which stores every OpenGL call the plot makes.
#include "gl_recorder.h"
#include "model/model.h"
#include "plot/plot.h"
#include "settings.h"
#include <benchmark/benchmark.h>

static void plot_recorded(benchmark::State &st) {
    settings(0.1, static_cast<int>(st.range(0)));
    model_update();
    rec::reset();
    contour(); // the first call grows the record to its full size, so later ones reuse the storage
    for (auto _ : st) {
        rec::calls.clear();
        contour();
    }
    st.counters["calls"] = static_cast<double>(rec::calls.size());
}

// Both views: the normal contours (cont 1) and the Lagrangian points (cont 2).
static void views(benchmark::internal::Benchmark *b) {
    b->ArgName("cont")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
}

// Ten repetitions reported as mean, median and spread; the figures to quote are the medians.
BENCHMARK(plot_recorded)->Apply(views)->Repetitions(10)->ReportAggregatesOnly(true)->MinTime(0.2);

BENCHMARK_MAIN();
