#pragma once

namespace Engine {

// Time of the running engine. Scaled values follow the time scale; real ("unscaled") ones do not.
// Inside FixedUpdate, DeltaTime is the fixed step.
class Time {
public:
    static constexpr float FixedDeltaTime = 0.02f;

    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    // Scaled seconds since start.
    static double GameTime();
    // Real seconds since start (in headless runs, the sum of the fixed frame deltas).
    static double RealtimeSinceStartup();
    static int FrameCount();
    // Frames per second the platform aims for; -1 for as fast as it can (or vsync).
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    // Real frame deltas are clamped to this before scaling.
    static float MaximumDeltaTime();
    static bool InFixedStep();
};

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    double gameTime = 0;
    double realTime = 0;
    int frameCount = 0;
    int targetFrameRate = -1;
    float maximumDeltaTime = 1.0f / 3.0f;
    bool inFixedStep = false;
    double fixedAccumulator = 0;
};

}  // namespace Engine
