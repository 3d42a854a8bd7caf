// Whole automatic stages on the headless runner: simulated seconds of play
// per CPU second (boards printed as the tool prints them).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "PlayRunner.h"

namespace {

std::vector<std::uint8_t> Stage(const char* name) {
    std::ifstream in(std::filesystem::path(TAVOR_SOURCE_DIR) / "resources" / "stages" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void AutomaticStage(benchmark::State& state, const char* name) {
    const auto bytes = Stage(name);
    tavor::play::PlayOptions options;
    double simulated = 0.0;
    for (auto _ : state) {
        const auto run = tavor::play::RunStage(bytes, options);
        if (!run.error.empty()) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        simulated += run.outcome.SimulatedSeconds();
        benchmark::DoNotOptimize(run.output.data());
    }
    // Per CPU second of the benchmark loop.
    state.counters["simulated_s_per_cpu_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(AutomaticStage, classic, "classic-virus.map")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AutomaticStage, random_layout, "random-layout.map")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
