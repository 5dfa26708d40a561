#include "src/gameplay/combat/HeroAimController.h"

#include <limits>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/HeroDetectionController.h"
#include "src/gameplay/combat/Units.h"
#include "src/gameplay/combat/WeaponController.h"
#include "src/gameplay/combat/WeaponData.h"
#include "src/gameplay/combat/WeaponInfo.h"

namespace Rollshot::Combat {

void HeroAimController::DeclareFields(Engine::FieldTable<HeroAimController>& f) {
    f.Field("heroController", &HeroAimController::heroController);
    f.Field("aimReference", &HeroAimController::aimReference);
    f.Field("detectionController", &HeroAimController::detectionController);
    f.Field("aimCenter", &HeroAimController::aimCenter);
    f.Field("lockOnTarget", &HeroAimController::lockOnTarget);
    f.Field("autoLockTarget", &HeroAimController::autoLockTarget);
    f.Field("aimMaxSpeed", &HeroAimController::aimMaxSpeed);
    f.Field("instantAiming", &HeroAimController::instantAiming);
    f.Field("filterLayerMask", &HeroAimController::filterLayerMask);
    f.Field("lineOfSightEnabled", &HeroAimController::lineOfSightEnabled);
}

void HeroAimController::OnCreate() {
    if (!filterLayerMask.empty()) {
        _filterMask = Engine::MaskOfLayers(filterLayerMask);
    }
    _inSight = [this](Engine::SceneObject& target) { return IsInSight(target); };
}

float HeroAimController::Radius() const {
    return detectionController ? detectionController->Radius() : 0.0f;
}

void HeroAimController::ChangeWeapon(const WeaponData& weaponData) {
    Engine::Runtime& runtime = Engine::Runtime::Instance();
    if (weaponController) {
        runtime.Destroy(weaponController->GetSceneObject());
        weaponController = nullptr;
    }
    if (!weaponData.WeaponPrefab) {
        return;
    }
    weaponController = &runtime.Instantiate(*weaponData.WeaponPrefab, &GetTransform());
    WeaponInfo info;
    info.Owner = heroController ? &heroController->GetSceneObject() : nullptr;
    info.Team = TeamData::Player;
    info.UnitAttack = heroController;
    weaponController->Initialize(info);
}

void HeroAimController::SetDirection(Engine::Vec3 direction) {
    if (!direction.IsApproximatelyZero()) {
        _lastValidAimDir = direction;
    }
}

void HeroAimController::Update() {
    UpdateAim();
    if (weaponController) {
        weaponController->SetShootEnabled(_hasTarget);
    }
}

void HeroAimController::UpdateAim() {
    Engine::Quat rot = Engine::Quat::LookRotation(_lastValidAimDir, Engine::Vec3::Up());
    if (_aimEnabled) {
        if (!lockOnTarget) {
            _lastTarget.Reset();
        } else if (_lastTarget.Raw() &&
                   !(detectionController && detectionController->IsInRange(_lastTarget.Get()))) {
            _lastTarget.Reset();
        }
        if (!_lastTarget.Get() && detectionController) {
            Engine::Vec3 center = aimCenter ? aimCenter->Position() : GetTransform().Position();
            static const UnitDetectionController::Filter none;
            _lastTarget.Reset(detectionController->GetNearestTarget(
                center, lineOfSightEnabled ? _inSight : none, std::numeric_limits<float>::max()));
        }
    } else {
        _lastTarget.Reset();
    }
    Engine::SceneObject* target = _lastTarget.Get();
    _hasTarget = target != nullptr;
    Engine::Transform& own = GetTransform();
    if (target && autoLockTarget) {
        Engine::Vec3 t = target->GetTransform().Position();
        Engine::Vec3 o = own.Position();
        rot = Engine::Quat::LookRotation({t.x - o.x, 0.0f, t.z - o.z}, Engine::Vec3::Up());
    }
    if (instantAiming) {
        _lastRotation = rot;
    } else {
        _lastRotation = Engine::Quat::RotateTowards(_lastRotation, rot,
                                                    aimMaxSpeed * Engine::Time::DeltaTime());
    }
    if (_hasTarget) {
        own.SetRotation(_lastRotation);
    } else if (aimReference) {
        own.SetRotation(aimReference->Rotation());
    }
}

bool HeroAimController::IsInSight(Engine::SceneObject& target) const {
    Engine::Vec3 from =
        heroController ? heroController->GetTransform().Position() : GetTransform().Position();
    Engine::RaycastHit hit;
    if (!Engine::Physics::Instance().Raycast(from, target.GetTransform().Position() - from, hit,
                                             std::numeric_limits<float>::infinity(), _filterMask)) {
        return false;
    }
    return hit.collider && &RootOf(hit.collider->GetSceneObject()) == &target;
}

}  // namespace Rollshot::Combat
