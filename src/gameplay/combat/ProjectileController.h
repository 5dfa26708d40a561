#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "src/gameplay/combat/IUnitAttack.h"
#include "src/gameplay/combat/IUnitTeamController.h"

namespace Engine {
class Collider;
class TrailRenderer;
}  // namespace Engine

namespace Rollshot::Effects {
class VfxController;
}  // namespace Rollshot::Effects

namespace Rollshot::Combat {

struct ProjectileInfo;
class ProjectileManager;

// One shot in flight: moved straight by the projectile manager's physics step, slowed by
// damping, stopped by its lifetime, by losing its speed or by its last allowed hit. Its hits are
// found by the damage collision pass, with which its collider is registered while it flies.
class ProjectileController : public Engine::Component,
                             public IUnitAttack,
                             public IUnitTeamController {
public:
    static void DeclareFields(Engine::FieldTable<ProjectileController>& f);

    Engine::Event<ProjectileController&> OnImpact;

    void Initialize(const ProjectileInfo& info);
    // One physics step.
    void ManagedFixedUpdate();
    // Stops it at once, with its impact event.
    void ForceImpact();

    // IUnitAttack
    bool CanAttack() const override { return _canAttack; }
    void SetCanAttack(bool canAttack) override { _canAttack = canAttack; }
    float AttackPower() const override { return _attackPower; }
    void NotifyOpponentHit(Engine::SceneObject* unit) override;
    Rollshot::Combat::CollisionMode CollisionMode() const override { return CollisionMode::Enter; }
    // IUnitTeamController
    Rollshot::Combat::TeamData TeamData() const override { return _teamData; }

    Engine::SceneObject* Owner() const { return _owner; }
    bool IsActive() const { return _isActive; }
    float VelocityDamping() const { return _velocityDamping; }
    Engine::Vec3 Velocity() const { return _velocity; }
    int PassThroughCount() const { return _passThroughCount; }
    float Speed() const { return speed; }
    float Lifetime() const { return lifetime; }
    Rollshot::Effects::VfxController* ImpactVfx() const { return _impactVfx; }
    Rollshot::Effects::VfxController* LaunchVfx() const { return _launchVfx; }
    Engine::TrailRenderer* Trail() const { return trail; }
    // The collider registered with the damage collision pass.
    Engine::Collider* HitCollider() const { return _collider; }

    void OnCreate() override;

private:
    friend class ProjectileManager;
    void Stop();

    Engine::TrailRenderer* trail = nullptr;
    float speed = 10;
    float lifetime = 0;  // seconds; 0 or less: unlimited
    Rollshot::Effects::VfxController* _impactVfx = nullptr;
    Rollshot::Effects::VfxController* _launchVfx = nullptr;
    float _velocityDamping = 0;
    Engine::Transform* _transform = nullptr;
    Engine::Vec3 _velocity;
    // The turn that faces _velocity, once worked out after a launch.
    Engine::Quat _facing;
    bool _hasFacing = false;
    float _defaultTrailTime = 0;
    int _passThroughCount = 0;
    double _startTime = 0;
    bool _canAttack = false;
    float _attackPower = 0;
    Engine::SceneObject* _owner = nullptr;
    Rollshot::Combat::TeamData _teamData = Rollshot::Combat::TeamData::Player;
    bool _isActive = false;
    Engine::Collider* _collider = nullptr;

    // The manager hears this instance's impacts only while it is handed out; the subscription
    // itself is made once per instance, so that reuse allocates nothing.
    Engine::Subscription _managerImpact;
    bool _managerListening = false;
};

}  // namespace Rollshot::Combat
