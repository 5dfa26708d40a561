#include "src/gameplay/stage/views/WeaponViewController.h"

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenManager.h"
#include "src/audio/AudioData.h"
#include "src/gameplay/combat/WeaponController.h"
#include "src/gameplay/effects/CameraShakeData.h"

namespace Rollshot::Stage {

void WeaponViewController::DeclareFields(Engine::FieldTable<WeaponViewController>& f) {
    f.Field("weaponController", &WeaponViewController::weaponController);
    f.Field("punchScaleIntensity", &WeaponViewController::punchScaleIntensity);
    f.Field("punchScaleDuration", &WeaponViewController::punchScaleDuration);
    f.Field("muzzleFlash", &WeaponViewController::muzzleFlash);
    f.Field("attackAudioData", &WeaponViewController::attackAudioData);
    f.Field("postAttackAudioData", &WeaponViewController::postAttackAudioData);
    f.Field("postAttackAudioDelay", &WeaponViewController::postAttackAudioDelay);
    f.Field("shakeOnShoot", &WeaponViewController::shakeOnShoot);
    f.Field("reloadAudioData", &WeaponViewController::reloadAudioData);
    f.Field("readyAudioData", &WeaponViewController::readyAudioData);
    f.Field("normalizedDelayForReadyAudio", &WeaponViewController::normalizedDelayForReadyAudio);
}

void WeaponViewController::Start() {
    if (!weaponController) {
        return;
    }
    _attack = weaponController->OnAttack.Subscribe([this] { OnShot(); });
    _startReload = weaponController->OnStartReload.Subscribe([this] { OnReload(); });
    if (postAttackAudioData && postAttackAudioDelay > 0) {
        _waitForPostAttack = postAttackAudioDelay;
    }
    if (readyAudioData) {
        // The reload time as it is now; a weapon whose reload changes later keeps this wait.
        _waitForReady = weaponController->ReloadTime() * normalizedDelayForReadyAudio;
    }
}

void WeaponViewController::OnShot() {
    if (attackAudioData) {
        attackAudioData->Play();
    }
    if (shakeOnShoot) {
        shakeOnShoot->Shake();
    }
    if (postAttackAudioData) {
        if (postAttackAudioDelay > 0) {
            StartRoutine(PlayAfter(_waitForPostAttack, postAttackAudioData));
        } else {
            postAttackAudioData->Play();
        }
    }
    Engine::TweenManager& tweens = Engine::TweenManager::Instance();
    Engine::Transform& weapon = weaponController->GetTransform();
    tweens.Complete(weapon);
    tweens.PunchScale(weapon, Engine::Vec3::One() * punchScaleIntensity, punchScaleDuration, 2, 1)
        .SetEase(Engine::Ease::OutCirc);
    if (muzzleFlash) {
        muzzleFlash->Stop(true);
        muzzleFlash->Play(true);
    }
}

void WeaponViewController::OnReload() {
    if (reloadAudioData) {
        reloadAudioData->Play();
    }
    if (readyAudioData) {
        StartRoutine(PlayAfter(_waitForReady, readyAudioData));
    }
}

Engine::Routine WeaponViewController::PlayAfter(float seconds,
                                                const Rollshot::Audio::AudioData* sound) {
    co_await Engine::WaitForSeconds{seconds};
    sound->Play();
}

void WeaponViewController::OnDestroy() {
    if (weaponController) {
        Engine::TweenManager::Instance().Kill(weaponController->GetTransform());
    }
    _attack = Engine::Subscription();
}

}  // namespace Rollshot::Stage
