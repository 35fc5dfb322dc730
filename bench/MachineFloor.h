#pragma once
// The machine's floor as a benchmark beside a program's own figures (included once per benchmark
// program, which registers the two below).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The machine's floor, run beside a program's figures so that a reading taken on a loaded machine
// can be told from slower code: a fixed integer workload (a linear congruential chain, which
// no compiler folds) and a 4 MiB copy.
void BM_FloorIntegerChain(benchmark::State& state) {
    for (auto _ : state) {
        uint64_t x = 1;
        for (int i = 0; i < 1000000; ++i)
            x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_FloorIntegerChain)->Unit(benchmark::kMicrosecond);

void BM_FloorMemcpy(benchmark::State& state) {
    const size_t bytes = size_t{4} << 20;
    std::vector<char> from(bytes, 1);
    std::vector<char> to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_FloorMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace
