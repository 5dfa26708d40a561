#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Runtime.h"

namespace {

// A typical per-frame script: moves its object a little every frame.
class Spinner : public Engine::Component {
public:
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

}  // namespace
