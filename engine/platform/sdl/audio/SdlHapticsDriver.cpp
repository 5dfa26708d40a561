/*
 * Turns timed pulse patterns into SDL rumble calls. Play refreshes the device list, stores the
 * pattern and starts the pulses due at time zero; Update then advances the clock and starts the
 * rest as they fall due. The next-pulse index and the clock are the whole playback state, and an
 * index at the pulse count means idle. Controllers take precedence over the single haptic device.
 */
#include "engine/platform/sdl/audio/SdlHapticsDriver.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace Engine {

SdlHapticsDriver::SdlHapticsDriver() {
    _initialized = SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) == 0;
    if (!_initialized) {
        Log::Warning("Haptics are off: {}", SDL_GetError());
    }
}

SdlHapticsDriver::~SdlHapticsDriver() {
    for (const Controller& c : _controllers) {
        SDL_GameControllerClose(c.handle);
    }
    if (_haptic) {
        SDL_HapticClose(_haptic);
    }
    // Handles are closed above, while the subsystems still run. The quit is skipped if
    // initialization failed, to keep the calls paired.
    if (_initialized) {
        SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
    }
}

void SdlHapticsDriver::RefreshDevices() {
    if (!_initialized) {
        return;
    }
    std::erase_if(_controllers, [](const Controller& c) {
        if (SDL_GameControllerGetAttached(c.handle)) {
            return false;
        }
        SDL_GameControllerClose(c.handle);
        return true;
    });
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) {
            continue;
        }
        // The loop index is only a position in SDL's current list and can shift; the instance id
        // stays with a device while it is connected, so it is what detects duplicates.
        int id = SDL_JoystickGetDeviceInstanceID(i);
        if (std::any_of(_controllers.begin(), _controllers.end(),
                        [&](const Controller& c) { return c.id == id; })) {
            continue;
        }
        SDL_GameController* handle = SDL_GameControllerOpen(i);
        if (!handle) {
            continue;
        }
        if (SDL_GameControllerHasRumble(handle)) {
            _controllers.push_back(Controller{id, handle});
        } else {
            SDL_GameControllerClose(handle);
        }
    }
    if (!_haptic && _controllers.empty() && SDL_NumHaptics() > 0) {
        SDL_Haptic* haptic = SDL_HapticOpen(0);
        if (haptic && SDL_HapticRumbleSupported(haptic) == SDL_TRUE &&
            SDL_HapticRumbleInit(haptic) == 0) {
            _haptic = haptic;
        } else if (haptic) {
            SDL_HapticClose(haptic);
        }
    }
}

bool SdlHapticsDriver::HasDevice() {
    RefreshDevices();
    return _haptic || !_controllers.empty();
}

void SdlHapticsDriver::Rumble(float intensity, float seconds) {
    intensity = std::clamp(intensity, 0.0f, 1.0f);
    // Rounds to milliseconds, at least 1: 0.25 s gives 250, and 0.0002 s gives 1 instead of 0.
    auto ms = static_cast<Uint32>(std::max(1L, std::lround(seconds * 1000.0f)));
    if (!_controllers.empty()) {
        // Scales to SDL's 16-bit range: 0.5 becomes 32768 and 1 becomes 65535.
        auto strength = static_cast<Uint16>(std::lround(intensity * 0xFFFF));
        for (const Controller& c : _controllers) {
            SDL_GameControllerRumble(c.handle, strength, strength, ms);
        }
    } else if (_haptic) {
        SDL_HapticRumblePlay(_haptic, intensity, ms);
    }
}

void SdlHapticsDriver::Play(HapticPreset /*preset*/, const HapticPattern& pattern) {
    RefreshDevices();
    _pattern = pattern;
    _next = 0;
    _time = 0;
    Update(0);
}

void SdlHapticsDriver::Stop() {
    // Marks the pattern as finished, so a later Update starts no further pulse.
    _next = _pattern.count;
    for (const Controller& c : _controllers) {
        SDL_GameControllerRumble(c.handle, 0, 0, 0);
    }
    if (_haptic) {
        SDL_HapticRumbleStop(_haptic);
    }
}

void SdlHapticsDriver::Update(double realSeconds) {
    if (_next >= _pattern.count) {
        return;
    }
    _time += realSeconds;
    // A long frame can pass several starts. With pulses at 0.02 and 0.05 s and a step of 0.1 s
    // both start here, and the later one replaces the earlier on the device.
    while (_next < _pattern.count && _pattern.pulses[_next].start <= _time) {
        const HapticPulse& pulse = _pattern.pulses[_next++];
        Rumble(pulse.intensity, pulse.duration);
    }
}

}  // namespace Engine
