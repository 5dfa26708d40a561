#pragma once

#include <memory>
#include <vector>

#include "engine/audio/HapticsDriver.h"

struct _SDL_Haptic;
struct _SDL_GameController;

namespace Engine {

// Haptic patterns as SDL rumble: on every attached game controller that can rumble, else on
// the first haptic device (a phone's vibrator). With neither it vibrates nothing. Pulses after
// the first are started from Update, so the frame rate bounds their timing.
class SdlHapticsDriver final : public HapticsDriver {
public:
    SdlHapticsDriver();
    ~SdlHapticsDriver() override;
    SdlHapticsDriver(const SdlHapticsDriver&) = delete;
    SdlHapticsDriver& operator=(const SdlHapticsDriver&) = delete;

    const char* Name() const override { return "SDL"; }
    void Play(HapticPreset preset, const HapticPattern& pattern) override;
    void Stop() override;
    void Update(double realSeconds) override;

    // Whether anything can vibrate right now.
    bool HasDevice();

private:
    struct Controller {
        int id;
        _SDL_GameController* handle;
    };
    void RefreshDevices();
    void Rumble(float intensity, float seconds);

    bool _initialized = false;
    _SDL_Haptic* _haptic = nullptr;
    std::vector<Controller> _controllers;
    HapticPattern _pattern;
    int _next = 0;
    double _time = 0;
};

}  // namespace Engine
