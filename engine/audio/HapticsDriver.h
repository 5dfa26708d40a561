#pragma once

#include <cstddef>
#include <vector>

#include "engine/audio/HapticPreset.h"

namespace Engine {

// The device that vibrates. Two drivers: SDL rumble on the desktop and the phone, and the
// recording driver of headless runs.
class HapticsDriver {
public:
    virtual ~HapticsDriver() = default;
    virtual const char* Name() const = 0;
    // Starts the pattern at once, cutting one that still plays.
    virtual void Play(HapticPreset preset, const HapticPattern& pattern) = 0;
    virtual void Stop() {}
    // Once per frame with the real seconds since the previous call.
    virtual void Update(double /*realSeconds*/) {}
};

// Vibrates nothing and remembers what it was asked to play (the latest 1024 requests).
class RecordingHapticsDriver final : public HapticsDriver {
public:
    struct Record {
        HapticPreset preset;
        HapticPattern pattern;
    };
    static constexpr size_t Capacity = 1024;

    const char* Name() const override { return "recording"; }
    void Play(HapticPreset preset, const HapticPattern& pattern) override;
    void Stop() override { ++_stops; }

    const std::vector<Record>& Played() const { return _played; }
    // The presets in the order played.
    std::vector<HapticPreset> Presets() const;
    int StopCount() const { return _stops; }
    void Clear() {
        _played.clear();
        _stops = 0;
    }

private:
    std::vector<Record> _played;
    int _stops = 0;
};

}  // namespace Engine
