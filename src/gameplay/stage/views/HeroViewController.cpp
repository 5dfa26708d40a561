#include "src/gameplay/stage/views/HeroViewController.h"
#include "src/gameplay/stage/views/EmissionFlash.h"

#include <limits>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/FabrikSolver.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenManager.h"
#include "src/audio/AudioData.h"
#include "src/audio/AudioFeedbackData.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/RangeController.h"
#include "src/gameplay/combat/WeaponController.h"
#include "src/gameplay/effects/CameraShakeData.h"

namespace Rollshot::Stage {

void HeroViewController::DeclareFields(Engine::FieldTable<HeroViewController>& f) {
    f.Field("animator", &HeroViewController::animator);
    f.Field("hitColor", &HeroViewController::hitColor);
    f.Field("hitColorDuration", &HeroViewController::hitColorDuration);
    f.Field("renderers", &HeroViewController::renderers);
    f.Field("rollingBody", &HeroViewController::rollingBody);
    f.Field("model", &HeroViewController::model);
    f.Field("slowBlinkInterval", &HeroViewController::slowBlinkInterval);
    f.Field("fastBlinkInterval", &HeroViewController::fastBlinkInterval);
    f.Field("slowBlinkNormalizedTime", &HeroViewController::slowBlinkNormalizedTime);
    f.Field("hitShake", &HeroViewController::hitShake);
    f.Field("smoothRotationDuration", &HeroViewController::smoothRotationDuration);
    f.Field("smoothRotationEase", &HeroViewController::smoothRotationEase);
    f.Field("walkSfx", &HeroViewController::walkSfx);
    f.Field("stepsInterval", &HeroViewController::stepsInterval);
    f.Field("hitSfx", &HeroViewController::hitSfx);
    f.Field("deadSfx", &HeroViewController::deadSfx);
    f.Field("rollSfx", &HeroViewController::rollSfx);
    f.Field("perfectRollSfx", &HeroViewController::perfectRollSfx);
    f.Field("rollGroundVfx", &HeroViewController::rollGroundVfx);
    f.Field("leftHandIK", &HeroViewController::leftHandIK);
    f.Field("rightHandIK", &HeroViewController::rightHandIK);
}

void HeroViewController::DeclareInjections(
    Rollshot::Composition::InjectionTable<HeroViewController>& t) {
    t.Field(&HeroViewController::_rangeController);
}

Engine::Transform* HeroViewController::Model() const {
    return model ? &model->GetTransform() : nullptr;
}

// ---- life -----------------------------------------------------------------------------------

void HeroViewController::OnCreate() {
    _materials.clear();
    for (Engine::MeshRenderer* renderer : renderers) {
        if (renderer) {
            Engine::Material& material = renderer->GetMaterial();
            material.SetColor(Engine::Material::EmissionColorProperty, ResetColor);
            _materials.push_back(&material);
        }
    }
    _heroController = GetComponent<Rollshot::Combat::HeroController>();
    Engine::Quat rotation = GetTransform().Rotation();
    if (Engine::Transform* m = Model()) {
        m->SetRotation(rotation);
    }
    _lastRotation = _lastModelRotation = rotation;
    _waitForNextStep = stepsInterval;
}

void HeroViewController::OnEnable() {
    if (_started) {
        _footstepRoutine = StartRoutine(Footsteps());
    }
}

void HeroViewController::Start() {
    if (_rangeController && _heroController) {
        _rangeController->SetTarget(&GetTransform());
        _rangeController->SetRadius(_heroController->AttackRange());
    }
    Subscribe();
    _started = true;
    _footstepRoutine = StartRoutine(Footsteps());
}

void HeroViewController::Subscribe() {
    if (!_heroController) {
        return;
    }
    Rollshot::Combat::HeroController& hero = *_heroController;
    _subscriptions.push_back(hero.OnIdle.Subscribe([this] {
        if (animator) {
            animator->SetFloat(SpeedParameter, 0);
        }
    }));
    _subscriptions.push_back(hero.OnWalk.Subscribe([this] {
        if (animator) {
            animator->SetFloat(SpeedParameter, 1);
        }
    }));
    _subscriptions.push_back(hero.OnDamaged.Subscribe([this] { OnHit(); }));
    _subscriptions.push_back(hero.OnDead.Subscribe([this] { OnDead(); }));
    _subscriptions.push_back(hero.OnRevived.Subscribe([this] { OnRevived(); }));
    _subscriptions.push_back(hero.OnRollStart.Subscribe([this] { OnRollStart(); }));
    _subscriptions.push_back(hero.OnRollGroundContact.Subscribe([this] { OnRollGroundContact(); }));
    _subscriptions.push_back(hero.OnPerfectRoll.Subscribe([this] {
        if (perfectRollSfx) {
            perfectRollSfx->Play();
        }
    }));
    _subscriptions.push_back(hero.OnRollEnd.Subscribe([this] { SetHandIK(true); }));
    _subscriptions.push_back(hero.OnHitCooldownStart.Subscribe([this] {
        StopBlink();
        if (IsActiveAndEnabled()) {
            _blinkRoutine = StartRoutine(Blink());
        }
    }));
    _subscriptions.push_back(hero.OnHitCooldownEnd.Subscribe([this] {
        SetRenderersVisible(true);
        StopBlink();
    }));
    FollowWeapon();
}

// The hero is armed after it is made, and may be armed again; the shot trigger follows its
// current weapon.
void HeroViewController::FollowWeapon() {
    Rollshot::Combat::WeaponController* weapon =
        _heroController ? _heroController->WeaponController() : nullptr;
    if (weapon == _weapon.Get()) {
        return;
    }
    _weapon.Reset(weapon);
    _weaponAttack = weapon ? weapon->OnAttack.Subscribe([this] {
        if (animator) {
            animator->SetTrigger(ShootTrigger);
        }
    })
                           : Engine::Subscription();
}

void HeroViewController::OnDestroy() {
    Engine::TweenManager& tweens = Engine::TweenManager::Instance();
    if (model) {
        tweens.Kill(*model);
    }
    StopMaterialTweens();
    if (rollingBody) {
        tweens.Kill(*rollingBody);
    }
}

// ---- every frame ----------------------------------------------------------------------------

void HeroViewController::Update() {
    if (!_heroController) {
        return;
    }
    FollowWeapon();
    if (animator) {
        // The walk plays at the stick's pace; before the stick is first touched that pace is 0,
        // which would freeze every clip (a hero hit or felled then would show no pose at all),
        // and a fall is not paced by the stick.
        float pace = _heroController->WalkSpeedScale();
        animator->speed = pace > 0 && !_heroController->IsDead() ? pace : 1.0f;
    }
    if (_rangeController) {
        float disabled = _heroController->ActionDisabledTime();
        float f = disabled > 0 ? 1 - _heroController->CurrentActionDisableTime() / disabled : 1;
        _rangeController->SetRadius(f * _heroController->AttackRange());
    }
}

void HeroViewController::LateUpdate() {
    if (_heroController && _heroController->CardinalSnap()) {
        UpdateModelRotation();
    }
}

void HeroViewController::UpdateModelRotation() {
    Engine::Transform* m = Model();
    if (!m || _heroController->IsRolling()) {
        return;
    }
    Engine::Quat rotation = GetTransform().Rotation();
    if (_heroController->HasTarget()) {
        m->SetRotation(rotation);
        _lastModelRotation = rotation;
    } else if (!(rotation == _lastRotation)) {
        m->SetRotation(_lastModelRotation);
        Engine::TweenManager& tweens = Engine::TweenManager::Instance();
        tweens.Kill(*m);
        tweens.Rotate(*m, rotation.EulerAngles(), smoothRotationDuration)
            .SetEase(smoothRotationEase)
            .OnUpdate([this] {
                if (Engine::Transform* t = Model()) {
                    _lastModelRotation = t->Rotation();
                }
            });
    }
    _lastRotation = rotation;
}

// ---- feedback -------------------------------------------------------------------------------

void HeroViewController::OnHit() {
    StopMaterialTweens();
    Flash();
    if (hitShake) {
        hitShake->Shake();
    }
    if (hitSfx) {
        hitSfx->Play();
    }
    // A blow to a fallen hero does not flinch it (nor later, when it gets up).
    if (animator && !_heroController->IsDead()) {
        animator->SetTrigger(HitTrigger);
    }
}

void HeroViewController::Flash() {
    FlashEmission(renderers, hitColor, ResetColor, hitColorDuration);
}

void HeroViewController::OnDead() {
    StopBlink();
    Engine::TweenManager& tweens = Engine::TweenManager::Instance();
    if (model) {
        tweens.Kill(*model);
    }
    StopMaterialTweens();
    if (deadSfx) {
        deadSfx->Play();
    }
    for (Engine::Material* material : _materials) {
        material->SetColor(Engine::Material::EmissionColorProperty, ResetColor);
    }
    SetRenderersVisible(true);
    // The hands let go and the weapon is not left hanging in the air over the fallen hero.
    SetHandIK(false);
    SetWeaponVisible(false);
    if (animator) {
        // The blow that felled the hero shows as the fall, not as a flinch after it.
        animator->ResetTrigger(HitTrigger);
        animator->SetBool(DeadParameter, true);
        // The fall plays out even when the game stops for the game-over screen at once.
        _animatorUpdateMode = animator->updateMode;
        animator->updateMode = Engine::AnimatorUpdateMode::UnscaledTime;
    }
}

void HeroViewController::OnRevived() {
    if (animator) {
        animator->ResetTrigger(HitTrigger);
        animator->SetBool(DeadParameter, false);
        animator->updateMode = _animatorUpdateMode;
    }
    SetWeaponVisible(true);
    SetHandIK(true);
}

void HeroViewController::SetWeaponVisible(bool visible) {
    Engine::Component* weapon = _weapon.Get();
    if (!weapon) {
        return;
    }
    std::vector<Engine::MeshRenderer*> parts;
    weapon->GetSceneObject().GetComponentsInChildren(parts, true);
    for (Engine::MeshRenderer* part : parts) {
        part->SetEnabled(visible);
    }
}

void HeroViewController::OnRollStart() {
    if (model) {
        Engine::TweenManager::Instance().Kill(*model);
    }
    SetHandIK(false);
    if (Engine::Transform* m = Model()) {
        m->SetLocalRotation(Engine::Quat::Identity());
    }
    if (animator) {
        animator->SetTrigger(RollTrigger);
    }
    if (rollSfx) {
        rollSfx->Play();
    }
}

void HeroViewController::OnRollGroundContact() {
    if (rollGroundVfx) {
        // Switching it off and on again restarts the dust from its first particle.
        rollGroundVfx->SetActive(false);
        rollGroundVfx->SetActive(true);
    }
    if (animator) {
        animator->SetTrigger(RollEndTrigger);
    }
}

void HeroViewController::SetRenderersVisible(bool visible) {
    for (Engine::MeshRenderer* renderer : renderers) {
        if (renderer) {
            renderer->GetSceneObject().SetActive(visible);
        }
    }
}

void HeroViewController::SetHandIK(bool enabled) {
    if (leftHandIK && rightHandIK) {
        leftHandIK->SetEnabled(enabled);
        rightHandIK->SetEnabled(enabled);
    }
}

void HeroViewController::StopMaterialTweens() {
    StopEmissionTweens(renderers);
}

void HeroViewController::StopBlink() {
    if (_blinkRoutine.IsRunning()) {
        StopRoutine(_blinkRoutine);
    }
    _blinkRoutine = Engine::RoutineHandle();
}

// ---- routines -------------------------------------------------------------------------------

Engine::Routine HeroViewController::Blink() {
    while (true) {
        // Slow at the start of the cooldown, fast toward its end; chosen once per cycle.
        float total = _heroController->HitCooldownTime();
        float elapsed = total > 0 ? 1 - _heroController->CurrentHitCooldown() / total : 1;
        float interval = elapsed < slowBlinkNormalizedTime ? slowBlinkInterval : fastBlinkInterval;
        SetRenderersVisible(false);
        co_await Engine::WaitForSeconds{interval};
        SetRenderersVisible(true);
        co_await Engine::WaitForSeconds{interval};
    }
}

Engine::Routine HeroViewController::Footsteps() {
    constexpr float anyMovement = std::numeric_limits<float>::denorm_min();
    while (true) {
        co_await Engine::WaitForSeconds{_waitForNextStep};
        if (!_heroController || !walkSfx) {
            continue;
        }
        // Along the ground only: a body resting on the floor under gravity is never quite still
        // vertically, and a standing hero must not patter.
        Engine::Vec3 v = _heroController->Velocity();
        v.y = 0;
        if (v.Magnitude() > anyMovement && !_heroController->IsRolling()) {
            walkSfx->Play();
        }
    }
}

}  // namespace Rollshot::Stage
