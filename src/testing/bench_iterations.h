// How many times a benchmark of a fixed count of iterations runs: the count
// it asks for when run by hand for its figures, once in ctest's pass (which
// sets VNF_BENCH_SHORTEST), since --benchmark_min_time=0 cannot shorten a
// fixed count.
//
//   BENCHMARK(BM_Relatorio)->Iterations(vnftest::BenchIterations(3));   // 3 by hand, 1 in ctest
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace vnftest {

inline benchmark::IterationCount BenchIterations(benchmark::IterationCount n)
{
    const char *shortest = std::getenv("VNF_BENCH_SHORTEST");
    return shortest != nullptr && *shortest != '\0' ? 1 : n;
}

} // namespace vnftest
