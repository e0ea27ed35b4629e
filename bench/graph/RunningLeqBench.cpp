// "CAL Leq" over a long recording: the running Leq of a million levels, aimed at under 60 ms so the
// "LEQ" window opens without a wait.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "app/graph/RunningLeq.h"

namespace {

void BM_RunningLeq(benchmark::State& state) {
    std::vector<float> levels(std::size_t(state.range(0)));
    for (std::size_t k = 0; k < levels.size(); ++k) levels[k] = float(65.0 + 25.0 * std::sin(k * 0.003));
    const bool discard = state.range(1) != 0;
    for (auto _ : state) benchmark::DoNotOptimize(qm764::graph::runningLeq(levels, discard));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RunningLeq)->Args({1'000'000, 0})->Args({1'000'000, 1})->Unit(benchmark::kMillisecond);

}  // namespace
