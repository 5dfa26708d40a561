#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace Engine {
class CameraNoise;
class Component;
class VirtualCamera;
}  // namespace Engine

namespace Rollshot::Effects {

class CameraShakeData;

// The one shared shaker: drives the noise amplitude of the main virtual camera. An asset, so it
// outlives scenes; each gameplay scene hands it its camera and the component its routines run on.
class CameraShakeManager : public Engine::DataAsset {
public:
    static void DeclareFields(Engine::FieldTable<CameraShakeManager>&) {}

    void Initialize(Engine::VirtualCamera& virtualCamera, Engine::Component& routineRunner);
    // Replaces whatever shake runs: the gain jumps to the new amplitude for the new duration.
    void Shake(const CameraShakeData& cameraShakeData);

    Engine::CameraNoise* Shaker() const { return _shaker.Get(); }

    // The player's camera-shake setting: while off, shakes do nothing.
    static bool ShakeEnabled() { return _shakeEnabled; }
    static void SetShakeEnabled(bool enabled) { _shakeEnabled = enabled; }
    bool IsShaking() const { return _current.IsRunning(); }

private:
    Engine::Routine ShakeFor(float duration);
    void SetGain(float gain);

    // Weak: the camera and the runner go with their scene, the asset stays.
    Engine::Weak<Engine::CameraNoise> _shaker;
    Engine::Weak<Engine::Component> _routineRunner;
    Engine::RoutineHandle _current;
    static inline bool _shakeEnabled = true;
};

}  // namespace Rollshot::Effects
