// How the benchmarks that quote medians repeat: ten repetitions of at least 0.2 s each, reported as mean,
// median and spread; the figures to quote are the medians.
#pragma once
#include <benchmark/benchmark.h>

inline void median(benchmark::internal::Benchmark *b) {
    b->Repetitions(10)->ReportAggregatesOnly(true)->MinTime(0.2);
}
