#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

namespace Engine {

// The kinds of vibration the game asks for; each device driver decides how one feels.
enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    None,
};

template <>
struct EnumNames<HapticPreset> {
    static constexpr std::array<std::pair<std::string_view, HapticPreset>, 10> values{{
        {"Selection", HapticPreset::Selection},
        {"Success", HapticPreset::Success},
        {"Warning", HapticPreset::Warning},
        {"Failure", HapticPreset::Failure},
        {"LightImpact", HapticPreset::LightImpact},
        {"MediumImpact", HapticPreset::MediumImpact},
        {"HeavyImpact", HapticPreset::HeavyImpact},
        {"RigidImpact", HapticPreset::RigidImpact},
        {"SoftImpact", HapticPreset::SoftImpact},
        {"None", HapticPreset::None},
    }};
};

const char* ToString(HapticPreset preset);

// One vibration: `start` seconds after the pattern begins, at `intensity` (0..1), for
// `duration` seconds.
struct HapticPulse {
    float start = 0;
    float intensity = 0;
    float duration = 0;
    constexpr bool operator==(const HapticPulse&) const = default;
};

// Up to four pulses; fixed size so that playing one allocates nothing.
struct HapticPattern {
    static constexpr int MaxPulses = 4;
    std::array<HapticPulse, MaxPulses> pulses{};
    int count = 0;

    float Duration() const;
    constexpr bool operator==(const HapticPattern&) const = default;
};

// How each preset feels unless the game sets its own: impacts are one pulse of rising strength,
// success two rising pulses, warning two even ones, failure three; None is still.
HapticPattern DefaultHapticPattern(HapticPreset preset);

}  // namespace Engine
