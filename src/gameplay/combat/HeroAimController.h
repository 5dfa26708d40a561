#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/physics/CollisionMatrix.h"
#include "src/gameplay/combat/UnitDetectionController.h"

namespace Rollshot::Combat {

class HeroController;
class HeroDetectionController;
class WeaponController;
class WeaponData;

// Picks the hero's target (the nearest detected enemy, optionally only one in the line of sight),
// keeps it while it stays detected, turns toward it at a limited speed and lets the weapon it
// holds fire exactly while it has a target.
class HeroAimController : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<HeroAimController>& f);

    // Replaces the weapon instance with a new one of `weaponData`, held as a child.
    void ChangeWeapon(const WeaponData& weaponData);
    // The aim direction used without a target (ignored when approximately zero).
    void SetDirection(Engine::Vec3 direction);

    bool AimEnabled() const { return _aimEnabled; }
    void SetAimEnabled(bool enabled) { _aimEnabled = enabled; }
    bool HasTarget() const { return _hasTarget; }
    Engine::Quat LastRotation() const { return _lastRotation; }
    Engine::SceneObject* Target() const { return _lastTarget.Get(); }
    float Radius() const;
    Rollshot::Combat::WeaponController* WeaponController() const { return weaponController; }
    HeroDetectionController* DetectionController() const { return detectionController; }

    bool LockOnTarget() const { return lockOnTarget; }
    bool LineOfSightEnabled() const { return lineOfSightEnabled; }
    bool InstantAiming() const { return instantAiming; }
    float AimMaxSpeed() const { return aimMaxSpeed; }

    void OnCreate() override;
    void Update() override;

private:
    void UpdateAim();
    bool IsInSight(Engine::SceneObject& target) const;

    HeroController* heroController = nullptr;
    Engine::Transform* aimReference = nullptr;
    HeroDetectionController* detectionController = nullptr;
    Engine::Transform* aimCenter = nullptr;
    bool lockOnTarget = true;
    bool autoLockTarget = true;
    float aimMaxSpeed = 180;
    Rollshot::Combat::WeaponController* weaponController = nullptr;
    bool instantAiming = false;
    std::vector<std::string> filterLayerMask;  // layer names; folded into _filterMask
    bool lineOfSightEnabled = false;
    bool _aimEnabled = true;
    bool _hasTarget = false;
    Engine::Quat _lastRotation = Engine::Quat::Identity();
    Engine::Weak<Engine::SceneObject> _lastTarget;
    Engine::Vec3 _lastValidAimDir = Engine::Vec3::Forward();

    Engine::LayerMask _filterMask = 0;
    UnitDetectionController::Filter _inSight;  // made once: no allocation per frame
};

}  // namespace Rollshot::Combat
