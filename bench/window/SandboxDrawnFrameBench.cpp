#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/combat/SandboxRun.h"
#include "bench/support/AllocationCounter.h"
#include "bench/window/BenchWindow.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace {

// The same frame drawn in a window (under Xvfb, Mesa's software renderer), without vsync, so the
// difference to the headless frame is the cost of drawing.
void BM_SandboxFrameWith600ProjectilesDrawn(benchmark::State& state) {
    std::unique_ptr<Engine::SdlPlatform> window = Bench::OpenWindow(state);
    if (!window) {
        return;
    }
    Engine::SdlPlatform& sdl = *window;
    Bench::SandboxRun run(std::move(window));
    sdl.SyncScreen();
    run.Warm();
    {
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            run.Frame();
        }
    }
    state.counters["projectiles"] = static_cast<double>(run.InFlight());
    state.counters["launched"] = static_cast<double>(run.Launched());
}
BENCHMARK(BM_SandboxFrameWith600ProjectilesDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
