#pragma once

#include "engine/audio/HapticPreset.h"
#include "src/audio/AudioData.h"

namespace Rollshot::Audio {

// A sound that is also felt: after its sound starts, the device plays the haptic preset
// "presetType" ("HeavyImpact", "Success"...; "None" when not authored).
class AudioFeedbackData : public AudioData {
public:
    static void DeclareFields(Engine::FieldTable<AudioFeedbackData>& f);

    Engine::HapticPreset PresetType() const { return presetType; }

protected:
    void OnPlay() const override;

private:
    Engine::HapticPreset presetType = Engine::HapticPreset::None;
};

}  // namespace Rollshot::Audio
