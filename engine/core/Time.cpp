/*
 * Answers static time queries straight from the TimeState that the Runtime holds, so nothing is
 * cached here and a changed value shows on the next call.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace Engine {
namespace {
TimeState& State() {
    return Runtime::Instance().TimeData();
}
}  // namespace

float Time::DeltaTime() {
    return State().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float Time::TimeScale() {
    return State().timeScale;
}
// A negative scale is stored as 0.
void Time::SetTimeScale(float scale) {
    State().timeScale = scale < 0 ? 0 : scale;
}
double Time::GameTime() {
    return State().gameTime;
}
double Time::RealtimeSinceStartup() {
    return State().realTime;
}
int Time::FrameCount() {
    return State().frameCount;
}
int Time::TargetFrameRate() {
    return State().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    State().targetFrameRate = fps;
}
float Time::MaximumDeltaTime() {
    return State().maximumDeltaTime;
}
bool Time::InFixedStep() {
    return State().inFixedStep;
}

// Gives the frame length in seconds. A positive _frameDelta wins; otherwise a target of 50 gives
// 0.02, and the default target of -1 gives 1/60.
double FixedStepPlatform::BeginFrame(const TimeState& time) {
    if (_frameDelta > 0) {
        return _frameDelta;
    }
    return time.targetFrameRate > 0 ? 1.0 / time.targetFrameRate : 1.0 / 60.0;
}

}  // namespace Engine
