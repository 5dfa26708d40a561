#include <benchmark/benchmark.h>

#include <memory>

#include "bench/stage/BusyRoomRun.h"
#include "bench/support/AllocationCounter.h"

namespace {

// The busy room's frame with nothing drawn: game logic, physics, navigation and the views'
// own updates (flashes, shakes, punches, animators).
void BM_BusyRoomFrameHeadless(benchmark::State& state) {
    Bench::BusyRoomRun run(std::make_unique<Engine::FixedStepPlatform>(1.0 / 60.0));
    run.Warm();
    {
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            run.Frame();
        }
    }
    state.counters["enemies"] = run.EnemyCount();
    state.counters["projectiles"] = static_cast<double>(run.InFlight());
}
BENCHMARK(BM_BusyRoomFrameHeadless)->Unit(benchmark::kMillisecond);

}  // namespace
