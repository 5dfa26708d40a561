#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/platform/sdl/SdlPlatform.h"

namespace Bench {

// A window for the drawn benchmarks (under Xvfb, Mesa's software renderer) without vsync, so that
// a frame costs what drawing costs. Null, with the benchmark skipped and the reason given, when
// the machine has no display.
inline std::unique_ptr<Engine::SdlPlatform> OpenWindow(benchmark::State& state) {
    try {
        Engine::SdlPlatformOptions options;
        options.vsync = false;
        return std::make_unique<Engine::SdlPlatform>(options);
    } catch (const std::exception& e) {
        state.SkipWithError((std::string("no window: ") + e.what()).c_str());
        return nullptr;
    }
}

}  // namespace Bench
