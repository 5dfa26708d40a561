#include "src/gameplay/combat/ProjectileController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/TrailRenderer.h"
#include "src/gameplay/combat/ProjectileInfo.h"
#include "src/gameplay/effects/VfxController.h"

namespace Rollshot::Combat {

void ProjectileController::DeclareFields(Engine::FieldTable<ProjectileController>& f) {
    f.Field("trail", &ProjectileController::trail);
    f.Field("speed", &ProjectileController::speed).Min(0).Max(1000);  // metres per second
    f.Field("lifetime", &ProjectileController::lifetime).Min(0);
    f.Field("ImpactVfx", &ProjectileController::_impactVfx);
    f.Field("LaunchVfx", &ProjectileController::_launchVfx);
    f.Field("VelocityDamping", &ProjectileController::_velocityDamping);
}

void ProjectileController::OnCreate() {
    if (trail) {
        _defaultTrailTime = trail->Time();
    }
    _transform = &GetTransform();
    _collider = GetComponent<Engine::Collider>();
}

void ProjectileController::Initialize(const ProjectileInfo& info) {
    _owner = info.Owner;
    _attackPower = info.AttackPower;
    _passThroughCount = info.PassThroughCount;
    _velocity = info.Direction * speed;
    _teamData = info.TeamData;
    if (!info.Direction.IsApproximatelyZero()) {
        _transform->SetRotation(Engine::Quat::LookRotation(info.Direction));
    }
    _canAttack = true;
    _hasFacing = false;
    if (trail) {
        trail->Clear();
        trail->SetTime(_defaultTrailTime);
    }
    _isActive = true;
    _startTime = Engine::Time::GameTime();
}

void ProjectileController::Stop() {
    _canAttack = false;
    _isActive = false;
}

void ProjectileController::ManagedFixedUpdate() {
    if (!_isActive) {
        return;
    }
    if (lifetime > 0 && Engine::Time::GameTime() - _startTime > lifetime) {
        Stop();
        return;
    }
    float dt = Engine::Time::DeltaTime();
    // A projectile sits at the root of its hierarchy, where its local pose is its world pose.
    const bool root = _transform->GetSceneObject().Parent() == nullptr;
    if (root) {
        _transform->SetLocalPosition(_transform->LocalPosition() + _velocity * dt);
    } else {
        _transform->SetPosition(_transform->Position() + _velocity * dt);
    }
    float keep = 1.0f - _velocityDamping * dt;
    _velocity = _velocity - _velocity * _velocityDamping * dt;
    if (!_velocity.IsApproximatelyZero()) {
        // Damping only shortens the velocity, so the turn that faces it stays the same until
        // a damping strong enough to reverse it; it is worked out again only then.
        if (!_hasFacing || keep <= 0.0f) {
            _facing = Engine::Quat::LookRotation(_velocity);
            _hasFacing = true;
        }
        if (!root || _transform->LocalRotation() != _facing) {
            _transform->SetRotation(_facing);
        }
    } else {
        Stop();
    }
    if (trail) {
        trail->AddPosition(_transform->Position());
    }
}

void ProjectileController::ForceImpact() {
    _isActive = false;
    _passThroughCount = 0;
    _canAttack = false;
    OnImpact.Raise(*this);
}

void ProjectileController::NotifyOpponentHit(Engine::SceneObject* /*unit*/) {
    OnImpact.Raise(*this);
    --_passThroughCount;
    if (_passThroughCount <= 0) {
        Stop();
    }
}

}  // namespace Rollshot::Combat
