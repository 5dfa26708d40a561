#include <benchmark/benchmark.h>

#include <memory>

#include "bench/combat/SandboxRun.h"
#include "bench/support/AllocationCounter.h"

namespace {

void Report(benchmark::State& state, const Bench::SandboxRun& run) {
    state.counters["projectiles"] = static_cast<double>(run.InFlight());
    state.counters["launched"] = static_cast<double>(run.Launched());
}

// One frame of the sandbox with 600 projectiles in flight, headless: nothing is drawn.
void BM_SandboxFrameWith600Projectiles(benchmark::State& state) {
    Bench::SandboxRun run(std::make_unique<Engine::FixedStepPlatform>(1.0 / 60.0));
    run.Warm();
    {
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            run.Frame();
        }
    }
    Report(state, run);
}
BENCHMARK(BM_SandboxFrameWith600Projectiles)->Unit(benchmark::kMillisecond);

}  // namespace
