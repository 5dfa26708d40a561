#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "bench/support/AllocationCounter.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "src/audio/AudioManager.h"
#include "src/audio/RegisterTypes.h"

namespace {

// A frame with many sounds playing (the null driver keeps their time).
void BM_FrameWithPlayingSounds(benchmark::State& state) {
    Engine::Runtime runtime;
    Engine::AudioClip clip = Engine::AudioClip::Silence("loop", 1.0f);
    Engine::AudioMixerGroup sfx("Sfx");
    for (int i = 0; i < state.range(0); ++i) {
        auto& source = runtime.CreateObject("Speaker").AddComponent<Engine::AudioSource>();
        source.SetClip(&clip);
        source.SetLoop(true);
        source.SetMixerGroup(&sfx);
        source.Play();
    }
    runtime.RunFrames(3);
    {
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            runtime.Frame();
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithPlayingSounds)->Arg(32);

// One shot played each frame through the pooled controllers, once the pool has grown. The
// sound asset is a real file in a temporary asset folder.
void BM_PlayOneShot(benchmark::State& state) {
    std::filesystem::path root = std::filesystem::temp_directory_path() / "rollshot-audio-bench";
    std::filesystem::create_directories(root / "audio");
    std::ofstream(root / "audio/blip.json")
        << R"({"type": "AudioData", "clips": ["@audio/clips/blip"], "RandomizePitch": true,
              "MaxPitch": 1.2})";
    {
        Engine::Runtime runtime;
        Rollshot::Audio::RegisterTypes();
        Engine::AssetDatabase& db = Engine::AssetDatabase::Install(runtime, root);
        Engine::AudioClipLibrary::Instance().Add("audio/clips/blip",
                                                 Engine::AudioClip::Silence("blip", 0.05f));
        const auto& blip = db.Load<Rollshot::Audio::AudioData>("audio/blip");
        // Random pitches make some shots longer: the pool grows to the most that overlap, which
        // takes a while to come up.
        for (int i = 0; i < 2000; ++i) {
            blip.Play();
            runtime.Frame();
        }
        {
            Bench::AllocationScope allocations(state);
            for (auto _ : state) {
                blip.Play();
                runtime.Frame();
            }
        }
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_PlayOneShot);

}  // namespace
