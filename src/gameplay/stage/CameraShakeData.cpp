#include "src/gameplay/stage/CameraShakeData.h"

#include "src/gameplay/stage/CameraShakeManager.h"

namespace Gameplay {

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

}  // namespace Gameplay
