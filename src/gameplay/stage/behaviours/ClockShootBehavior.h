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

// Fires single shots along a direction that sweeps round like a clock hand, during shooting
// windows of shootDuration with cooldown between them. The hand moves rotationSpeed degrees
// every frame (not per second), so it sweeps faster at higher frame rates.
class ClockShootBehavior : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<ClockShootBehavior>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<ClockShootBehavior>& t);

    float Angle() const { return _angle; }
    bool ShootEnabled() const { return _shootEnabled; }

    void Start() override;
    void Update() override;

private:
    Engine::Routine Shooting();
    Engine::Routine Windows();
    void Shoot();

    Rollshot::Combat::ProjectileManager* _projectileManager = nullptr;
    Rollshot::Combat::ProjectileController* projectilePrefab = nullptr;
    float fireRate = 0.1f;
    float rotationSpeed = 5;
    float shootDuration = 2;
    float cooldown = 2;
    float startAngle = 0;
    Engine::Transform* origin = nullptr;
    Engine::Transform* _transform = nullptr;
    float _angle = 0;
    bool _shootEnabled = false;
};

}  // namespace Rollshot::Stage
