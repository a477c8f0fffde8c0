// How many times a benchmark of a fixed count of iterations runs, and over
// how much data: what it asks for when run by hand for its figures, once and
// over a little data in ctest's pass (which sets VNF_BENCH_SHORTEST), since
// --benchmark_min_time=0 cannot shorten a fixed count or a fixture.
//
//   BENCHMARK(BM_Relatorio)->Iterations(vnftest::BenchIterations(3));   // 3 by hand, 1 in ctest
//   const int vendas = vnftest::BenchSize(10000, 100);                   // 10,000 by hand, 100 in ctest
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace vnftest {

// Whether this is ctest's shortest pass.
inline bool BenchShortest()
{
    const char *shortest = std::getenv("VNF_BENCH_SHORTEST");
    return shortest != nullptr && *shortest != '\0';
}

inline benchmark::IterationCount BenchIterations(benchmark::IterationCount n) { return BenchShortest() ? 1 : n; }

// The size of a benchmark's data: `n` by hand, `shortest` in ctest's pass,
// which only shows that the benchmark still runs.
inline int BenchSize(int n, int shortest) { return BenchShortest() ? shortest : n; }

} // namespace vnftest
