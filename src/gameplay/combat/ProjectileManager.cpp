#include "src/gameplay/combat/ProjectileManager.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "src/gameplay/combat/DamageCollisionManager.h"
#include "src/gameplay/combat/ProjectileController.h"
#include "src/gameplay/effects/VfxManager.h"
#include "src/toolbox/RoutineRunner.h"

namespace Rollshot::Combat {

void ProjectileManager::DeclareInjections(
    Rollshot::Composition::InjectionTable<ProjectileManager>& t) {
    t.Field(&ProjectileManager::_vfxManager);
    t.Field(&ProjectileManager::_routineRunner);
    t.Field(&ProjectileManager::_damageCollisionManager);
}

void ProjectileManager::OnReady() {
    _fixedUpdate = _routineRunner->OnFixedUpdate.Subscribe([this] { FixedUpdate(); });
    _lateUpdate = _routineRunner->OnLateUpdate.Subscribe([this] { LateUpdate(); });
}

void ProjectileManager::OnUnbind() {
    _fixedUpdate.Reset();
    _lateUpdate.Reset();
}

ProjectileController& ProjectileManager::Create(ProjectileInfo projectileInfo) {
    ProjectileController& p = _pool.Get(*projectileInfo.Prefab);
    p.GetTransform().SetPosition(projectileInfo.Origin);
    if (!p._managerImpact.Active()) {
        p._managerImpact = p.OnImpact.Subscribe([this](ProjectileController& hit) {
            if (hit._managerListening) {
                OnImpact(hit);
            }
        });
    }
    p._managerListening = true;
    _activeProjectiles.push_back(&p);
    p.Initialize(projectileInfo);
    if (Effects::VfxController* launch = p.LaunchVfx(); launch && _vfxManager) {
        _vfxManager->Create(*launch, projectileInfo.Origin);
    }
    if (Engine::Collider* collider = p.HitCollider()) {
        _damageCollisionManager->Register(*collider);
    }
    return p;
}

void ProjectileManager::ClearProjectiles() {
    for (ProjectileController* p : _activeProjectiles) {
        ClearProjectile(*p);
    }
    _activeProjectiles.clear();
}

void ProjectileManager::ClearProjectile(ProjectileController& p) {
    p._managerListening = false;
    p.GetSceneObject().SetActive(false);
    if (Engine::Collider* collider = p.HitCollider()) {
        _damageCollisionManager->Unregister(*collider);
    }
    _pool.Put(p);
}

void ProjectileManager::OnImpact(ProjectileController& p) {
    if (Effects::VfxController* impact = p.ImpactVfx(); impact && _vfxManager) {
        _vfxManager->Create(*impact, p.GetTransform().Position());
    }
}

void ProjectileManager::FixedUpdate() {
    for (size_t i = _activeProjectiles.size(); i-- > 0;) {
        _activeProjectiles[i]->ManagedFixedUpdate();
    }
}

void ProjectileManager::LateUpdate() {
    for (size_t i = _activeProjectiles.size(); i-- > 0;) {
        ProjectileController* p = _activeProjectiles[i];
        if (!p->IsActive()) {
            _activeProjectiles.erase(_activeProjectiles.begin() + static_cast<std::ptrdiff_t>(i));
            ClearProjectile(*p);
        }
    }
}

}  // namespace Rollshot::Combat
