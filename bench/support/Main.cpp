/*
 * Runs the registered benchmarks, prints the ratios they reported, and exits with 1 for a missed
 * goal only when --check-goals was given.
 */
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/support/Goals.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    // Ours, before Google Benchmark sees the rest: fail when a ratio misses its goal.
    bool checkGoals = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check-goals") == 0) {
            checkGoals = true;
        } else {
            // Closes the gap in place: from {bench, --check-goals, --x}, --x moves to index 1 and
            // argc becomes 2.
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bool met = Bench::PrintGoals();
    return checkGoals && !met ? 1 : 0;
}
