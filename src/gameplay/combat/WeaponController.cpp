#include "src/gameplay/combat/WeaponController.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "src/gameplay/combat/IUnitAttack.h"
#include "src/gameplay/combat/ProjectileController.h"
#include "src/gameplay/combat/ProjectileInfo.h"
#include "src/gameplay/combat/ProjectileManager.h"

namespace Rollshot::Combat {

void WeaponController::DeclareFields(Engine::FieldTable<WeaponController>& f) {
    f.Field("directions", &WeaponController::directions);
    f.Field("fireRate", &WeaponController::fireRate).Above(0).Max(1000);  // shots per second
    f.Field("projectile", &WeaponController::projectile);
    // How a weapon feels is partly whether its shots go through a row of enemies.
    f.Field("passThroughCount", &WeaponController::passThroughCount).Min(0).Max(1000);
    f.Field("MagazineSize", &WeaponController::_magazineSize).Min(1).Max(10000);
    f.Field("AmmoCapacity", &WeaponController::_ammoCapacity).Min(0);
    f.Field("ReloadTime", &WeaponController::_reloadTime).Min(0).Max(3600);
}

void WeaponController::DeclareInjections(
    Rollshot::Composition::InjectionTable<WeaponController>& t) {
    t.Field(&WeaponController::_projectileManager);
}

void WeaponController::OnCreate() {
    _transform = &GetTransform();
    _currentBulletCount = _magazineSize;
    if (directions.empty()) {
        throw std::runtime_error("Direction missing for weapon " + GetSceneObject().Name() +
                                 " prefab");
    }
}

void WeaponController::Initialize(const WeaponInfo& weaponInfo) {
    _owner = weaponInfo.Owner;
    _unitAttack = weaponInfo.UnitAttack;
    _teamData = weaponInfo.Team;
    _shootTime = 1.0f / fireRate;
}

void WeaponController::ForceReload() {
    CompleteReload();
}

void WeaponController::CompleteReload() {
    _currentReloadTime = 0;
    _shootTime = 0;
    _currentBulletCount = _magazineSize;
    OnReloaded.Raise();
}

void WeaponController::Update() {
    float dt = Engine::Time::DeltaTime();
    if (_currentReloadTime > 0) {
        _currentReloadTime -= dt;
        if (_currentReloadTime <= 0) {
            CompleteReload();
        }
        return;
    }
    if (!_shootEnabled) {
        return;
    }
    _shootTime -= dt;
    if (_shootTime > 0) {
        return;
    }
    _shootTime = 1.0f / fireRate;
    Fire();
}

void WeaponController::Fire() {
    if (!_projectileManager) {
        throw std::logic_error("WeaponController on " + GetSceneObject().Name() +
                               " fires without a ProjectileManager (not injected)");
    }
    Engine::Vec3 aimPoint = _transform->Position() + _transform->Forward() * 10.0f;
    for (Engine::SceneObject* muzzle : directions) {
        --_currentBulletCount;
        ProjectileInfo info;
        info.Prefab = projectile;
        info.Origin = muzzle->GetTransform().Position();
        info.Direction = GetDirection(*muzzle, aimPoint);
        info.AttackPower = _unitAttack ? _unitAttack->AttackPower() : 0.0f;
        info.PassThroughCount = passThroughCount;
        info.TeamData = _teamData;
        info.Owner = _owner;
        _projectileManager->Create(info);
    }
    OnAttack.Raise();
    if (_currentBulletCount <= 0) {
        _currentReloadTime = _reloadTime;
        OnStartReload.Raise();
    }
}

Engine::Vec3 WeaponController::GetDirection(const Engine::SceneObject& originDir,
                                            Engine::Vec3 target) const {
    const Engine::Transform& muzzle = originDir.GetTransform();
    Engine::Vec3 origin = muzzle.Position();
    Engine::Vec3 v{target.x - origin.x, 0.0f, target.z - origin.z};
    v = Engine::Quat::Euler(0.0f, 1.0f, 0.0f) * v;
    // The muzzle's turn within the weapon, however deep it sits.
    Engine::Quat relative = _transform->Rotation().Inverse() * muzzle.Rotation();
    return (relative * v).Normalized();
}

}  // namespace Rollshot::Combat
