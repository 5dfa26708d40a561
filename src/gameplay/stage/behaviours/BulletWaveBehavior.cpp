/*
 * Shoots rings of enemy projectiles on a timer for as long as the component stays enabled. Start
 * launches the Waves routine, which counts out the rings of a burst and calls FireRing for each,
 * then rests. FireRing can also be called directly and doesn't touch the routine's timing. The
 * projectile manager is injected, and without it or a prefab the timer runs on but nothing is
 * fired.
 */
#include "src/gameplay/stage/behaviours/BulletWaveBehavior.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "src/gameplay/combat/ProjectileInfo.h"
#include "src/gameplay/combat/ProjectileManager.h"
#include "src/gameplay/combat/Units.h"

namespace Rollshot::Stage {

void BulletWaveBehavior::DeclareFields(Engine::FieldTable<BulletWaveBehavior>& f) {
    f.Field("projectilePrefab", &BulletWaveBehavior::projectilePrefab);
    f.Field("bulletCount", &BulletWaveBehavior::bulletCount);
    f.Field("fireRate", &BulletWaveBehavior::fireRate);
    f.Field("spreadCount", &BulletWaveBehavior::spreadCount);
    f.Field("cooldown", &BulletWaveBehavior::cooldown);
    f.Field("origin", &BulletWaveBehavior::origin);
}

void BulletWaveBehavior::DeclareInjections(
    Rollshot::Composition::InjectionTable<BulletWaveBehavior>& t) {
    t.Field(&BulletWaveBehavior::_projectileManager);
}

void BulletWaveBehavior::Start() {
    _transform = &GetTransform();
    StartRoutine(Waves());
}

Engine::Routine BulletWaveBehavior::Waves() {
    while (true) {
        // Enabled is looked at between bursts only (a disabled component's routine stops anyway).
        if (!IsActiveAndEnabled()) {
            co_return;
        }
        // spreadCount is a float counted down in whole steps: 2.5 leaves 1.5, then 0.5, then -0.5,
        // which makes two rings. A value below 1 fires none and goes straight to the cooldown.
        float remaining = spreadCount;
        while (true) {
            remaining -= 1;
            if (remaining >= 0) {
                FireRing();
                // This wait follows the last ring too, so bursts are fireRate plus cooldown apart.
                // With the defaults of one ring, 0.5 and 2, a ring comes every 2.5 seconds.
                co_await Engine::WaitForSeconds{fireRate};
            } else {
                // Every pass of the outer loop comes through here, so even a burst with no rings
                // gives up control instead of spinning.
                co_await Engine::WaitForSeconds{cooldown};
                break;
            }
        }
    }
}

void BulletWaveBehavior::FireRing() {
    if (!_projectileManager || !projectilePrefab || bulletCount < 1) {
        return;  // no ring without projectiles (a count of 0 would be an endless angle step)
    }
    // A full turn in radians shared out evenly: 8 bullets lie about 0.785 apart, which is 45
    // degrees.
    const float angleStep = 6.2831855f / static_cast<float>(bulletCount);
    Combat::ProjectileInfo info;
    info.Prefab = projectilePrefab;
    // The authored origin moves the ring's centre; without one it is this component's own
    // transform.
    info.Origin = (origin ? *origin : GetTransform()).Position();
    info.AttackPower = 1;
    info.PassThroughCount = 0;
    info.TeamData = Combat::TeamData::Enemy;
    // The owner is the root of the unit, not the child object this component may sit on.
    info.Owner = &Combat::RootOf(GetSceneObject());
    float theta = 0;
    for (int i = 0; i < bulletCount; ++i) {
        // Directions stay level and turn from +X toward +Z. The same info is reused for each shot,
        // with just the direction changed.
        info.Direction = {std::cos(theta), 0.0f, std::sin(theta)};
        _projectileManager->Create(info);
        theta += angleStep;
    }
}

}  // namespace Rollshot::Stage
