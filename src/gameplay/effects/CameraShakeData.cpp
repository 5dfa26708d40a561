#include "src/gameplay/effects/CameraShakeData.h"

#include "src/gameplay/effects/CameraShakeManager.h"

namespace Rollshot::Effects {

void CameraShakeData::DeclareFields(Engine::FieldTable<CameraShakeData>& f) {
    f.Field("cameraShakeManager", &CameraShakeData::cameraShakeManager);
    f.Field("AmplitudeGain", &CameraShakeData::_amplitudeGain);
    f.Field("Duration", &CameraShakeData::_duration);
}

void CameraShakeData::Shake() const {
    if (cameraShakeManager) {
        cameraShakeManager->Shake(*this);
    }
}

}  // namespace Rollshot::Effects
