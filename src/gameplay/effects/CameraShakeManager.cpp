#include "src/gameplay/effects/CameraShakeManager.h"

#include "engine/core/Component.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/VirtualCamera.h"
#include "src/gameplay/effects/CameraShakeData.h"

namespace Rollshot::Effects {

void CameraShakeManager::Initialize(Engine::VirtualCamera& virtualCamera,
                                    Engine::Component& routineRunner) {
    _shaker.Reset(virtualCamera.Noise());
    _routineRunner.Reset(&routineRunner);
    _current = Engine::RoutineHandle();
    SetGain(0);
}

void CameraShakeManager::SetGain(float gain) {
    if (Engine::CameraNoise* shaker = _shaker.Get()) {
        shaker->SetAmplitudeGain(gain);
    }
}

void CameraShakeManager::Shake(const CameraShakeData& cameraShakeData) {
    if (!_shakeEnabled) {
        return;
    }
    SetGain(cameraShakeData.AmplitudeGain());
    Engine::Component* runner = _routineRunner.Get();
    if (!runner) {
        return;
    }
    if (_current.IsRunning()) {
        runner->StopRoutine(_current);
    }
    _current = runner->StartRoutine(ShakeFor(cameraShakeData.Duration()));
}

Engine::Routine CameraShakeManager::ShakeFor(float duration) {
    co_await Engine::WaitForSeconds{duration};
    SetGain(0);
}

}  // namespace Rollshot::Effects
