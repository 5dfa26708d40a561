#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/stage/BusyRoomRun.h"
#include "bench/support/AllocationCounter.h"
#include "bench/window/BenchWindow.h"
#include "engine/platform/sdl/GlRenderer.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace {

// The busy room drawn in a window (under Xvfb, Mesa's software renderer) without vsync: the
// difference to BM_BusyRoomFrameHeadless is the cost of drawing; the counters say how much was
// drawn in the last frame.
void BM_BusyRoomFrameDrawn(benchmark::State& state) {
    std::unique_ptr<Engine::SdlPlatform> window = Bench::OpenWindow(state);
    if (!window) {
        return;
    }
    Engine::SdlPlatform& sdl = *window;
    Bench::BusyRoomRun run(std::move(window));
    sdl.SyncScreen();
    run.Warm();
    {
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            run.Frame();
        }
    }
    const Engine::GlRenderer::Stats& stats = sdl.Renderer().LastStats();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["meshes"] = stats.meshes;
    state.counters["particles"] = stats.particles;
    state.counters["enemies"] = run.EnemyCount();
    state.counters["projectiles"] = static_cast<double>(run.InFlight());
}
BENCHMARK(BM_BusyRoomFrameDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
