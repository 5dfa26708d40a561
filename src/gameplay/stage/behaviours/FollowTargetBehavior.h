#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace Engine {
class AgentCharacter;
class Rigidbody;
}  // namespace Engine

namespace Rollshot::Stage {

// A plain chaser: turns toward the hero at a limited rate, speeds up to a top speed and pushes
// its rigid body forward; the agent character is sent after the hero as well.
class FollowTargetBehavior : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<FollowTargetBehavior>& f);

    float CurrentSpeed() const { return _currentSpeed; }
    Engine::Vec3 RequestedVelocity() const { return _requestedVelocity; }

    // Turns `current` toward `target` by at most `maxRadians`, keeping its length.
    static Engine::Vec3 RotateTowards(Engine::Vec3 current, Engine::Vec3 target, float maxRadians);

    void OnCreate() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    Engine::AgentCharacter* agentCharacter = nullptr;
    float acceleration = 0;
    float rotationSpeed = 500;  // degrees per second
    float speed = 500;
    Engine::Rigidbody* body = nullptr;
    Engine::Weak<Engine::SceneObject> _target;
    Engine::Transform* _transform = nullptr;
    float _currentSpeed = 0;
    Engine::Vec3 _requestedVelocity;
    bool _velocityUpdated = false;
};

}  // namespace Rollshot::Stage
