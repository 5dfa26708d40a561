#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "src/composition/IInjectionReady.h"
#include "src/composition/IUnbind.h"
#include "src/composition/InjectionTable.h"
#include "src/gameplay/combat/ProjectileController.h"
#include "src/gameplay/combat/ProjectileInfo.h"
#include "src/toolbox/PrefabPool.h"

namespace Rollshot::Toolbox {
class RoutineRunner;
}

namespace Rollshot::Effects {
class VfxManager;
}  // namespace Rollshot::Effects

namespace Rollshot::Combat {

class DamageCollisionManager;

// Every shot of the gameplay scene: created from launch records out of a template pool, moved in
// every physics step, shown with launch and impact effects, and pooled again once stopped, after
// the frame's updates.
class ProjectileManager : public Rollshot::Composition::IInjectionReady,
                          public Rollshot::Composition::IUnbind {
public:
    static void DeclareInjections(Rollshot::Composition::InjectionTable<ProjectileManager>& t);

    ProjectileManager() = default;
    ProjectileManager(const ProjectileManager&) = delete;
    ProjectileManager& operator=(const ProjectileManager&) = delete;

    void OnReady() override;
    void OnUnbind() override;

    ProjectileController& Create(ProjectileInfo projectileInfo);
    // Pools every projectile at once, flying or not, without impact effects.
    void ClearProjectiles();

    // Flying projectiles and those stopped but not collected yet, in creation order.
    const std::vector<ProjectileController*>& ActiveProjectiles() const {
        return _activeProjectiles;
    }

    // The physics step and the after-update collection (the routine runner calls them).
    void FixedUpdate();
    void LateUpdate();

private:
    void ClearProjectile(ProjectileController& p);
    void OnImpact(ProjectileController& p);

    Rollshot::Effects::VfxManager* _vfxManager = nullptr;
    Rollshot::Toolbox::RoutineRunner* _routineRunner = nullptr;
    DamageCollisionManager* _damageCollisionManager = nullptr;
    Rollshot::Toolbox::PrefabPool<ProjectileController> _pool;
    std::vector<ProjectileController*> _activeProjectiles;
    std::vector<ProjectileController*> _removedProjectiles;  // unused
    Engine::Subscription _fixedUpdate;
    Engine::Subscription _lateUpdate;
};

}  // namespace Rollshot::Combat
