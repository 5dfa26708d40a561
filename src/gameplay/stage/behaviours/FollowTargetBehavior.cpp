#include "src/gameplay/stage/behaviours/FollowTargetBehavior.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/AgentCharacter.h"
#include "engine/physics/Rigidbody.h"
#include "src/gameplay/combat/IUnitTarget.h"
#include "src/gameplay/combat/Units.h"

namespace Rollshot::Stage {

void FollowTargetBehavior::DeclareFields(Engine::FieldTable<FollowTargetBehavior>& f) {
    f.Field("agentCharacter", &FollowTargetBehavior::agentCharacter);
    f.Field("acceleration", &FollowTargetBehavior::acceleration);
    f.Field("rotationSpeed", &FollowTargetBehavior::rotationSpeed);
    f.Field("speed", &FollowTargetBehavior::speed);
    f.Field("body", &FollowTargetBehavior::body);
}

Engine::Vec3 FollowTargetBehavior::RotateTowards(Engine::Vec3 current, Engine::Vec3 target,
                                                 float maxRadians) {
    float length = current.Magnitude();
    if (length < 1e-6f || target.SqrMagnitude() < 1e-12f) {
        return current;
    }
    Engine::Vec3 from = current / length;
    Engine::Vec3 to = target.Normalized();
    float angle = std::acos(Engine::Mathf::Clamp(Engine::Vec3::Dot(from, to), -1.0f, 1.0f));
    if (angle <= maxRadians) {
        return to * length;
    }
    Engine::Vec3 axis = Engine::Vec3::Cross(from, to);
    if (axis.SqrMagnitude() < 1e-12f) {
        axis = Engine::Vec3::Up();  // opposite: turn about the vertical
    }
    Engine::Quat turn =
        Engine::Quat::AngleAxis(maxRadians * Engine::Mathf::Rad2Deg, axis.Normalized());
    return (turn * from) * length;
}

void FollowTargetBehavior::OnCreate() {
    _transform = &GetTransform();
}

void FollowTargetBehavior::Start() {
    auto* unit = Combat::RootOf(GetSceneObject()).GetComponent<Combat::IUnitTarget>();
    _target.Reset(unit ? unit->Target() : nullptr);
}

void FollowTargetBehavior::Update() {
    Engine::SceneObject* target = _target.Get();
    if (!target) {
        return;
    }
    float dt = Engine::Time::DeltaTime();
    Engine::Vec3 targetPosition = target->GetTransform().Position();
    Engine::Vec3 d = targetPosition - _transform->Position();
    d.y = 0;
    Engine::Vec3 forward =
        RotateTowards(_transform->Forward(), d, rotationSpeed * Engine::Mathf::Deg2Rad * dt);
    if (forward.SqrMagnitude() > 1e-10f) {
        Engine::Quat facing = Engine::Quat::LookRotation(forward);
        if (body) {
            body->SetRotation(facing);
        } else {
            _transform->SetRotation(facing);
        }
    }
    _currentSpeed = Engine::Mathf::Clamp(_currentSpeed + acceleration * dt, 0.0f, speed);
    _requestedVelocity = forward.Normalized() * _currentSpeed;
    if (body) {
        Engine::Vec3 current = body->Velocity();
        if ((_requestedVelocity - current).SqrMagnitude() > 0.0f) {
            _velocityUpdated = true;
        }
    }
    if (agentCharacter) {
        agentCharacter->MoveToLocation(targetPosition);
    }
}

void FollowTargetBehavior::FixedUpdate() {
    if (!_velocityUpdated || !body) {
        return;
    }
    body->AddForce(_requestedVelocity - body->Velocity(), Engine::ForceMode::VelocityChange);
    _velocityUpdated = false;
}

}  // namespace Rollshot::Stage
