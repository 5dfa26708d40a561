/*
 * Routes haptic requests to the current driver, using a table of patterns that starts with the
 * defaults and can be changed per preset. A frame step gives the driver the real time that passed,
 * and a pause of the application stops it.
 */
#include "engine/audio/Haptics.h"

#include "engine/core/Runtime.h"

namespace Engine {

void RecordingHapticsDriver::Play(HapticPreset preset, const HapticPattern& pattern) {
    // At capacity the oldest record goes first, so the list keeps its order and stays bounded.
    if (_played.size() >= Capacity) {
        _played.erase(_played.begin());
    }
    _played.push_back(Record{preset, pattern});
}

std::vector<HapticPreset> RecordingHapticsDriver::Presets() const {
    std::vector<HapticPreset> presets;
    presets.reserve(_played.size());
    for (const Record& r : _played) {
        presets.push_back(r.preset);
    }
    return presets;
}

Haptics::Haptics()
    : _runtime(&Runtime::Instance()),
      _driver(std::make_unique<RecordingHapticsDriver>()),
      _lastRealTime(_runtime->TimeData().realTime) {
    // The table is indexed by the preset's numeric value, so its size must match the enum, whose
    // values run from 0 to 9.
    for (size_t i = 0; i < _patterns.size(); ++i) {
        _patterns[i] = DefaultHapticPattern(static_cast<HapticPreset>(i));
    }
    _runtime->Loop().InsertAfter(FrameLoop::TimeUpdate,
                                 FrameStep{FrameStepName, [this] { Update(); }, {}});
    _pauseSubscription = _runtime->ApplicationPause.Subscribe([this](bool paused) {
        if (paused) {
            Stop();
        }
    });
}

Haptics::~Haptics() {
    _runtime->Loop().Remove(FrameStepName);
}

Haptics& Haptics::Instance() {
    return Runtime::Instance().Service<Haptics>();
}

void Haptics::Play(HapticPreset preset) {
    if (!_enabled || preset == HapticPreset::None) {
        return;
    }
    _driver->Play(preset, Pattern(preset));
}

void Haptics::Stop() {
    _driver->Stop();
}

void Haptics::SetEnabled(bool enabled) {
    // Stops only on the change from on to off; a repeated call with false sends the driver
    // nothing.
    if (_enabled && !enabled) {
        Stop();
    }
    _enabled = enabled;
}

const HapticPattern& Haptics::Pattern(HapticPreset preset) const {
    auto index = static_cast<size_t>(preset);
    // An index out of range falls back to the last entry, which belongs to None. SetPattern
    // refuses None, so that entry stays empty.
    return _patterns[index < _patterns.size() ? index : _patterns.size() - 1];
}

void Haptics::SetPattern(HapticPreset preset, const HapticPattern& pattern) {
    auto index = static_cast<size_t>(preset);
    if (index < _patterns.size() && preset != HapticPreset::None) {
        _patterns[index] = pattern;
    }
}

void Haptics::SetDriver(std::unique_ptr<HapticsDriver> driver) {
    // The old driver is stopped before it is destroyed.
    _driver->Stop();
    _driver = driver ? std::move(driver) : std::make_unique<RecordingHapticsDriver>();
}

void Haptics::Update() {
    double now = _runtime->TimeData().realTime;
    double elapsed = now - _lastRealTime;
    _lastRealTime = now;
    _driver->Update(elapsed);
}

}  // namespace Engine
