#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/CameraState.h"

namespace Engine {

// Hand-held shake for a virtual camera on the same object: smooth noise on six channels (three of
// position, three of rotation) added to the camera's pose. The amplitude gain scales every
// channel (0: still); the frequency gain scales how fast the noise runs. The noise is seeded, so
// the same run shakes the same way.
class CameraNoise : public Component {
public:
    // Gains as the shake code sets them.
    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;
    // The profile: the offsets at gain 1, in the camera's own axes (world units and degrees), and
    // the base frequency in cycles per second.
    Vec3 positionAmplitude{0.1f, 0.1f, 0.05f};
    Vec3 rotationAmplitude{1.0f, 1.0f, 0.5f};
    float frequency = 8.0f;
    uint32_t seed = 1;

    static void DeclareFields(FieldTable<CameraNoise>& f);

    float AmplitudeGain() const { return amplitudeGain; }
    void SetAmplitudeGain(float gain) { amplitudeGain = gain; }
    float FrequencyGain() const { return frequencyGain; }
    void SetFrequencyGain(float gain) { frequencyGain = gain; }

    // Runs the noise on by dt seconds and returns `state` with the shake applied.
    CameraState Apply(const CameraState& state, float dt);
    // Noise in -1..1 of one channel (0-5) at the current noise time.
    float Channel(int channel) const;

private:
    double _time = 0;
};

}  // namespace Engine
