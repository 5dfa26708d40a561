#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace Engine {
class ParticleSystem;
}
namespace Rollshot::Audio {
class AudioData;
}
namespace Rollshot::Effects {
class CameraShakeData;
}
namespace Rollshot::Combat {
class WeaponController;
}

namespace Rollshot::Stage {

// What each shot of a weapon looks and sounds like: a punch of the weapon's scale, a muzzle
// flash, a small camera shake, the shot and its tail sound; and the reload's sounds, the "ready"
// click at a set fraction of the reload.
class WeaponViewController : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<WeaponViewController>& f);

    void Start() override;
    void OnDestroy() override;

private:
    void OnShot();
    void OnReload();
    Engine::Routine PlayAfter(float seconds, const Rollshot::Audio::AudioData* sound);

    Rollshot::Combat::WeaponController* weaponController = nullptr;
    float punchScaleIntensity = 0.2f;
    float punchScaleDuration = 0.15f;
    Engine::ParticleSystem* muzzleFlash = nullptr;
    const Rollshot::Audio::AudioData* attackAudioData = nullptr;
    const Rollshot::Audio::AudioData* postAttackAudioData = nullptr;
    float postAttackAudioDelay = 0;
    const Rollshot::Effects::CameraShakeData* shakeOnShoot = nullptr;
    const Rollshot::Audio::AudioData* reloadAudioData = nullptr;
    const Rollshot::Audio::AudioData* readyAudioData = nullptr;
    float normalizedDelayForReadyAudio = 0.8f;

    float _waitForPostAttack = 0;
    float _waitForReady = 0;
    Engine::Subscription _attack;
    Engine::Subscription _startReload;
};

}  // namespace Rollshot::Stage
