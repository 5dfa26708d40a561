#pragma once

#include <string>

namespace Engine {

class Runtime;
struct TimeState;

// What the engine needs from the machine it runs on. Two drivers: headless (fixed frame delta,
// nothing drawn or heard) and the SDL desktop.
class Platform {
public:
    virtual ~Platform() = default;

    // Real seconds since the previous frame; blocks when the platform paces frames itself.
    virtual double BeginFrame(const TimeState& time) = 0;
    // Delivers pointer, key and lifecycle events to the engine (the input step).
    virtual void PollInput(Runtime& /*engine*/) {}
    virtual void Render(Runtime& /*engine*/) {}
    virtual bool QuitRequested() const { return false; }
    virtual bool IsHeadless() const { return true; }
};

// Runs frames of a fixed length, as fast as the machine can: the same inputs give the same frames.
class FixedStepPlatform : public Platform {
public:
    // 0: follow the target frame rate (60 when none is set).
    explicit FixedStepPlatform(double frameDelta = 0) : _frameDelta(frameDelta) {}
    double BeginFrame(const TimeState& time) override;

private:
    double _frameDelta;
};

}  // namespace Engine
