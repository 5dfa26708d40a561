/*
 * Measures what tweens cost per frame, once as a steady load of many endless tweens and once as a
 * single punch that is cut short and restarted every frame. Both run some frames before the
 * allocation scope opens, so that first-use work is left out.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenManager.h"

namespace {

// A frame with many running tweens of every kind (endless, so that none ends mid-run).
void BM_FrameWithTweens(benchmark::State& state) {
    Engine::Runtime runtime;
    Engine::TweenManager& tweens = Engine::TweenManager::Instance();
    // Sized once and never resized: the color tweens keep the address of their element and capture
    // a reference to it, which a reallocation would leave dangling.
    std::vector<Engine::Color> colors(static_cast<size_t>(state.range(0)));
    for (int i = 0; i < state.range(0); ++i) {
        Engine::Transform& t = runtime.CreateObject("Box").GetTransform();
        Engine::Color& color = colors[static_cast<size_t>(i)];
        // Deals the four kinds out evenly: with 200 boxes each kind gets 50.
        switch (i % 4) {
            case 0:
                tweens.Scale(t, 2.0f, 0.5f).SetLoops(-1, Engine::LoopType::Yoyo);
                break;
            case 1:
                tweens.LocalRotate(t, {0, 180, 0}, 1.0f).SetLoops(-1);
                break;
            case 2:
                tweens.ShakePosition(t, 0.5f, {1, 0, 1}, 10).SetLoops(-1);
                break;
            default:
                tweens
                    .ColorTo(
                        &color, [&color] { return color; },
                        [&color](Engine::Color c) { color = c; }, Engine::Color::Clear(), 0.3f)
                    .SetLoops(-1, Engine::LoopType::Yoyo);
        }
    }
    runtime.RunFrames(3);
    {
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            runtime.Frame();
        }
    }
    // Counts one item per tween and frame, so the reported rate is tweens per second rather than
    // frames.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithTweens)->Arg(200);

// The weapon's shot feedback: complete the running punch, start a new one.
void BM_PunchPerShot(benchmark::State& state) {
    Engine::Runtime runtime;
    Engine::TweenManager& tweens = Engine::TweenManager::Instance();
    Engine::Transform& weapon = runtime.CreateObject("Weapon").GetTransform();
    // Eight shots run through the same three steps as the loop before anything is counted.
    for (int i = 0; i < 8; ++i) {
        // The loop runs one frame per shot, so the earlier punch is finished off here first;
        // otherwise unfinished punches could pile up on the same transform.
        tweens.Complete(weapon);
        tweens.PunchScale(weapon, {0.2f, 0.2f, 0.2f}, 0.2f, 2, 1).SetEase(Engine::Ease::OutCirc);
        runtime.Frame();
    }
    {
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            tweens.Complete(weapon);
            tweens.PunchScale(weapon, {0.2f, 0.2f, 0.2f}, 0.2f, 2, 1)
                .SetEase(Engine::Ease::OutCirc);
            runtime.Frame();
        }
    }
}
BENCHMARK(BM_PunchPerShot);

}  // namespace
