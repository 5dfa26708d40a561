#include "src/gameplay/stage/views/EnemyViewController.h"
#include "src/gameplay/stage/views/EmissionFlash.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenManager.h"
#include "src/audio/AudioData.h"
#include "src/gameplay/effects/CameraShakeData.h"
#include "src/gameplay/stage/EnemyController.h"

namespace Rollshot::Stage {

void EnemyViewController::DeclareFields(Engine::FieldTable<EnemyViewController>& f) {
    f.Field("hitColor", &EnemyViewController::hitColor);
    f.Field("hitColorDuration", &EnemyViewController::hitColorDuration);
    f.Field("cooldownBeforeFeedback", &EnemyViewController::cooldownBeforeFeedback);
    f.Field("shakeScaleStrength", &EnemyViewController::shakeScaleStrength);
    f.Field("renderers", &EnemyViewController::renderers);
    f.Field("animator", &EnemyViewController::animator);
    f.Field("shakeScaleTarget", &EnemyViewController::shakeScaleTarget);
    f.Field("hitShake", &EnemyViewController::hitShake);
    f.Field("deathShake", &EnemyViewController::deathShake);
    f.Field("deadAudioData", &EnemyViewController::deadAudioData);
    f.Field("hitAudioData", &EnemyViewController::hitAudioData);
}

void EnemyViewController::Start() {
    _materials.clear();
    for (Engine::MeshRenderer* renderer : renderers) {
        if (renderer) {
            Engine::Material& material = renderer->GetMaterial();
            material.SetColor(Engine::Material::EmissionColorProperty, Engine::Color::Black());
            _materials.push_back(&material);
        }
    }
    _lastPos = GetTransform().Position();
    if (auto* enemy = GetComponent<EnemyController>()) {
        _damaged = enemy->OnDamaged.Subscribe([this] { OnHit(); });
        _beforeDead = enemy->OnBeforeDead.Subscribe([this] { OnDead(); });
    }
}

void EnemyViewController::Update() {
    if (_cooldown > 0) {
        _cooldown -= Engine::Time::DeltaTime();
    }
}

void EnemyViewController::FixedUpdate() {
    if (!animator) {
        return;
    }
    Engine::Vec3 position = GetTransform().Position();
    animator->SetFloat(SpeedParameter, position == _lastPos ? 0.0f : 1.0f);
    _lastPos = position;
}

void EnemyViewController::OnHit() {
    if (_cooldown > 0) {
        return;
    }
    StopMaterialTweens();
    Flash();
    if (hitAudioData) {
        hitAudioData->Play();
    }
    _cooldown = cooldownBeforeFeedback;
    if (shakeScaleTarget) {
        Engine::TweenManager& tweens = Engine::TweenManager::Instance();
        Engine::Transform& target = shakeScaleTarget->GetTransform();
        tweens.Complete(target);
        tweens.ShakeScale(target, 0.25f, shakeScaleStrength, 3, 90, false);
    }
    if (hitShake) {
        hitShake->Shake();
    }
}

void EnemyViewController::OnDead() {
    if (deathShake) {
        deathShake->Shake();
    }
    StopMaterialTweens();
    if (shakeScaleTarget) {
        Engine::TweenManager::Instance().Complete(shakeScaleTarget->GetTransform());
    }
    if (deadAudioData) {
        deadAudioData->Play();
    }
}

void EnemyViewController::Flash() {
    FlashEmission(renderers, hitColor, ResetColor, hitColorDuration);
}

void EnemyViewController::StopMaterialTweens() {
    StopEmissionTweens(renderers);
}

void EnemyViewController::OnDestroy() {
    StopMaterialTweens();
    if (shakeScaleTarget) {
        Engine::TweenManager::Instance().Complete(shakeScaleTarget->GetTransform());
    }
}

}  // namespace Rollshot::Stage
