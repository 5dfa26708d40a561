#include <benchmark/benchmark.h>

#include <memory>

#include "bench/stage/BusyRoomRun.h"
#include "bench/support/AllocationCounter.h"

namespace {

// The busy room's frame with nothing drawn: game logic, physics, navigation and, with the
// argument 1, the views' own updates (flashes, shakes, punches, animators); with 0 the views
// and animators are switched off, so the difference is what they cost.
void BM_BusyRoomFrameHeadless(benchmark::State& state) {
    Bench::BusyRoomRun run(std::make_unique<Engine::FixedStepPlatform>(1.0 / 60.0));
    run.SetViewsEnabled(state.range(0) != 0);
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
BENCHMARK(BM_BusyRoomFrameHeadless)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
