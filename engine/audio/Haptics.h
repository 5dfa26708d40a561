#pragma once

#include <array>
#include <memory>

#include "engine/audio/HapticsDriver.h"
#include "engine/core/Event.h"

namespace Engine {

class Runtime;

// Plays haptic presets on the device. An engine service; it starts with the recording driver,
// the desktop platform installs its own. The player may switch vibration off (SetEnabled);
// going to the background stops what plays.
class Haptics {
public:
    static constexpr const char* FrameStepName = "Haptics";

    // Joins the running engine's frame loop.
    Haptics();
    ~Haptics();
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    static Haptics& Instance();

    // None, or any preset while disabled, plays nothing.
    void Play(HapticPreset preset);
    void Stop();

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);

    const HapticPattern& Pattern(HapticPreset preset) const;
    void SetPattern(HapticPreset preset, const HapticPattern& pattern);

    HapticsDriver& Driver() { return *_driver; }
    // Null means the recording driver.
    void SetDriver(std::unique_ptr<HapticsDriver> driver);

    // The frame step.
    void Update();

private:
    Runtime* _runtime;
    std::unique_ptr<HapticsDriver> _driver;
    std::array<HapticPattern, 10> _patterns;
    bool _enabled = true;
    double _lastRealTime = 0;
    Subscription _pauseSubscription;
};

}  // namespace Engine
