#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "src/composition/InjectionTable.h"

namespace Rollshot::Combat {
class ProjectileController;
class ProjectileManager;
}  // namespace Rollshot::Combat

namespace Rollshot::Stage {

// Fires rings of projectiles in every direction, in bursts: floor(spreadCount) rings fireRate
// apart, then a pause of cooldown. A ring is fixed in world space, its first shot along +X.
class BulletWaveBehavior : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<BulletWaveBehavior>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<BulletWaveBehavior>& t);

    // Fires one ring now.
    void FireRing();

    void Start() override;

private:
    Engine::Routine Waves();

    Rollshot::Combat::ProjectileManager* _projectileManager = nullptr;
    Rollshot::Combat::ProjectileController* projectilePrefab = nullptr;
    int bulletCount = 8;
    float fireRate = 0.5f;
    float spreadCount = 1;
    float cooldown = 2;
    Engine::Transform* origin = nullptr;
    Engine::Transform* _transform = nullptr;
};

}  // namespace Rollshot::Stage
