/*
 * Measures what the runtime itself costs: a frame with many small scripts, the destruction of a
 * whole scene, and the destruction of half of one. The two destruction benchmarks build a new
 * scene in each iteration with the timer paused, then pass the number of roots to the library so
 * that it can fit the growth of the time to a linear curve.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Runtime.h"

namespace {

// A typical per-frame script: moves its object a little every frame.
class Spinner : public Engine::Component {
public:
    // Writes both position and rotation, so every object's transform changes in every frame.
    void Update() override {
        Engine::Transform& t = GetTransform();
        t.SetLocalPosition(t.LocalPosition() + Engine::Vec3(0, 0, 0.01f));
        t.Rotate({0, 90 * Engine::Time::DeltaTime(), 0});
    }
};

void BM_FrameWithThousandObjects(benchmark::State& state) {
    Engine::Runtime runtime;
    for (int i = 0; i < 1000; ++i) {
        runtime.CreateObject("Spinner").AddComponent<Spinner>();
    }
    runtime.RunFrames(3);  // warm: every Start has run
    {
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            runtime.Frame();
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWithThousandObjects);

// Tearing down a scene of many roots (each with a child) must cost in proportion to its size.
void BM_TeardownManyRoots(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto runtime = std::make_unique<Engine::Runtime>();
        for (int i = 0; i < count; ++i) {
            runtime->CreateObject("Root").CreateChild("Child");
        }
        state.ResumeTiming();
        // Destroying the runtime is the only timed work of the iteration.
        runtime.reset();
    }
    // N counts roots; with a child under each, twice as many objects are torn down.
    state.SetComplexityN(count);
}
BENCHMARK(BM_TeardownManyRoots)
    ->RangeMultiplier(4)
    ->Range(10000, 160000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// Every other root destroyed in one frame, the rest kept.
void BM_DestroyHalfOfManyRoots(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto runtime = std::make_unique<Engine::Runtime>();
        std::vector<Engine::SceneObject*> roots;
        for (int i = 0; i < count; ++i) {
            roots.push_back(&runtime->CreateObject("Root"));
        }
        state.ResumeTiming();
        for (int i = 0; i < count; i += 2) {
            runtime->Destroy(*roots[static_cast<size_t>(i)]);
        }
        // The frame is timed together with the Destroy calls, so any work they leave to it is
        // counted as well.
        runtime->Frame();
        state.PauseTiming();
        runtime.reset();
        // The timer must be running again when the iteration ends, because the library stops it
        // itself after the last one.
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_DestroyHalfOfManyRoots)
    ->RangeMultiplier(4)
    ->Range(10000, 160000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
