/*
 * Supplies the names and built-in pulse patterns of the haptic presets and measures how long a
 * pattern lasts.
 */
#include "engine/audio/HapticPreset.h"

#include <algorithm>
#include <initializer_list>

namespace Engine {

const char* ToString(HapticPreset preset) {
    // The names are views of string literals, which end in a null character, so data() can serve
    // as a C string.
    for (const auto& [name, value] : EnumNames<HapticPreset>::values) {
        if (value == preset) {
            return name.data();
        }
    }
    return "?";
}

// Takes the latest end of the pulses in use, so they need not be in order. Success ends at 0.08 +
// 0.03 = 0.11 seconds; an empty pattern gives 0.
float HapticPattern::Duration() const {
    float end = 0;
    for (int i = 0; i < count; ++i) {
        end = std::max(end, pulses[i].start + pulses[i].duration);
    }
    return end;
}

namespace {
// Pulses beyond MaxPulses are dropped, which keeps count within the fixed array.
HapticPattern Make(std::initializer_list<HapticPulse> pulses) {
    HapticPattern pattern;
    for (const HapticPulse& p : pulses) {
        if (pattern.count < HapticPattern::MaxPulses) {
            pattern.pulses[pattern.count++] = p;
        }
    }
    return pattern;
}
}  // namespace

HapticPattern DefaultHapticPattern(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return Make({{0.0f, 0.3f, 0.010f}});
        case HapticPreset::LightImpact:
            return Make({{0.0f, 0.4f, 0.015f}});
        case HapticPreset::MediumImpact:
            return Make({{0.0f, 0.6f, 0.025f}});
        case HapticPreset::HeavyImpact:
            return Make({{0.0f, 1.0f, 0.040f}});
        case HapticPreset::RigidImpact:
            return Make({{0.0f, 0.8f, 0.012f}});
        case HapticPreset::SoftImpact:
            return Make({{0.0f, 0.35f, 0.045f}});
        case HapticPreset::Success:
            return Make({{0.0f, 0.5f, 0.020f}, {0.08f, 0.8f, 0.030f}});
        case HapticPreset::Warning:
            return Make({{0.0f, 0.7f, 0.030f}, {0.11f, 0.7f, 0.030f}});
        case HapticPreset::Failure:
            return Make({{0.0f, 0.8f, 0.030f}, {0.09f, 0.8f, 0.030f}, {0.18f, 1.0f, 0.050f}});
        case HapticPreset::None:
            break;
    }
    // None, and a value outside the enum, give a pattern with no pulses.
    return {};
}

}  // namespace Engine
