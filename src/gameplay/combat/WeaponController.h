#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "src/composition/InjectionTable.h"
#include "src/gameplay/combat/TeamData.h"
#include "src/gameplay/combat/WeaponInfo.h"

namespace Rollshot::Combat {

class IUnitAttack;
class ProjectileController;
class ProjectileManager;

// Fires volleys at a fixed rate while shooting is enabled, one projectile per muzzle, and reloads
// for a fixed time when the magazine runs out. The hero and the enemies use the same component;
// Initialize says for whom it fires.
class WeaponController : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<WeaponController>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<WeaponController>& t);

    Engine::Event<> OnAttack;
    Engine::Event<> OnReloaded;
    Engine::Event<> OnStartReload;

    void Initialize(const WeaponInfo& weaponInfo);
    // Full magazine at once; the next enabled frame fires.
    void ForceReload();

    int MagazineSize() const { return _magazineSize; }
    int AmmoCapacity() const { return _ammoCapacity; }
    float ReloadTime() const { return _reloadTime; }
    int CurrentBulletCount() const { return _currentBulletCount; }
    bool ShootEnabled() const { return _shootEnabled; }
    void SetShootEnabled(bool enabled) { _shootEnabled = enabled; }
    float CurrentReloadTime() const { return _currentReloadTime; }
    float FireRate() const { return fireRate; }
    // Opponents each of its shots may hit before it stops (0 and 1: one).
    int PassThroughCount() const { return passThroughCount; }
    const std::vector<Engine::SceneObject*>& Directions() const { return directions; }
    ProjectileController* Projectile() const { return projectile; }

    void OnCreate() override;
    void Update() override;

private:
    void CompleteReload();
    void Fire();
    // The launch direction of one muzzle: toward `target` on the horizontal plane, turned by a
    // fixed degree and then by the muzzle's own angle in the weapon.
    Engine::Vec3 GetDirection(const Engine::SceneObject& originDir, Engine::Vec3 target) const;

    ProjectileManager* _projectileManager = nullptr;
    std::vector<Engine::SceneObject*> directions;
    float fireRate = 1;
    ProjectileController* projectile = nullptr;
    int passThroughCount = 0;
    int _magazineSize = 1;
    int _ammoCapacity = 0;
    float _reloadTime = 1;
    int _currentBulletCount = 0;
    Engine::Transform* _transform = nullptr;
    float _shootTime = 0;
    Engine::SceneObject* _owner = nullptr;
    TeamData _teamData = TeamData::Player;
    IUnitAttack* _unitAttack = nullptr;
    bool _shootEnabled = true;
    float _currentReloadTime = 0;
};

}  // namespace Rollshot::Combat
