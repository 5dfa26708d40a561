#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/Reflection.h"

namespace Rollshot::Effects {

class CameraShakeManager;

// One kind of shake: how strong and how long.
class CameraShakeData : public Engine::DataAsset {
public:
    static void DeclareFields(Engine::FieldTable<CameraShakeData>& f);

    void Shake() const;

    CameraShakeManager* ShakeManager() const { return cameraShakeManager; }
    float AmplitudeGain() const { return _amplitudeGain; }
    float Duration() const { return _duration; }

private:
    CameraShakeManager* cameraShakeManager = nullptr;
    float _amplitudeGain = 0;
    float _duration = 0;
};

}  // namespace Rollshot::Effects
