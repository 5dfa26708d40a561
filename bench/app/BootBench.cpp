#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "src/app/Game.h"

namespace {

std::filesystem::path FreshDataDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "rollshot-boot-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::abort();
    }
    return pattern;
}

// A first start, headless and offline, in this process: the boot scene, the project context,
// the saves, the backend's start-up step, until the home scene is the active one.
void BM_BootToHomeScene(benchmark::State& state) {
    Rollshot::App::RegisterGameTypes();
    Engine::Log::SetConsoleEnabled(false);
    int frames = 0;
    {
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            state.PauseTiming();
            std::filesystem::path data = FreshDataDir();
            state.ResumeTiming();
            {
                Engine::Runtime runtime;
                runtime.SetPersistentDataPath(data);
                Engine::AssetDatabase::Install(runtime, ROLLSHOT_BENCH_ASSETS);
                Rollshot::App::InstallStartupHooks(runtime);
                runtime.LoadSceneNow("Boot");
                frames = 0;
                while (runtime.ActiveScene().Name() != "HomeScene" && frames < 600) {
                    runtime.Frame();
                    ++frames;
                }
                runtime.Quit();
            }
            state.PauseTiming();
            std::filesystem::remove_all(data);
            state.ResumeTiming();
        }
    }
    Engine::Log::SetConsoleEnabled(true);
    state.counters["frames"] = frames;
}
BENCHMARK(BM_BootToHomeScene)->Unit(benchmark::kMillisecond);

// The same first start as a player launches it: `rollshot --headless`, process start to exit,
// stopping two frames after the boot (the home scene loads at the end of the first).
void BM_RollshotHeadlessBootToHomeScene(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::path data = FreshDataDir();
        // A cross build's game runs under its emulator, like the benchmark itself.
        std::string emulator = ROLLSHOT_BENCH_EMULATOR;
        std::string command = (emulator.empty() ? "" : emulator + " ") + ROLLSHOT_BENCH_EXE +
                              " --headless --frames 2 --assets " + ROLLSHOT_BENCH_ASSETS +
                              " --data-dir " + data.string() + " >/dev/null 2>&1";
        state.ResumeTiming();
        int status = std::system(command.c_str());
        state.PauseTiming();
        bool home = std::filesystem::exists(data / "Save" / "player.sav");
        std::filesystem::remove_all(data);
        state.ResumeTiming();
        if (status != 0 || !home) {
            state.SkipWithError("rollshot did not boot");
            break;
        }
    }
}
BENCHMARK(BM_RollshotHeadlessBootToHomeScene)->Unit(benchmark::kMillisecond);

}  // namespace
