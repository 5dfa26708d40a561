#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

// A character that walks where its NavMeshAgent plans: with a Rigidbody it drives the body at the
// agent's velocity in every physics step, otherwise the agent moves the transform. It turns at its
// own rotation rate, toward where it walks unless told to face a direction that frame.
class AgentCharacter : public Component {
public:
    void MoveToLocation(Vec3 location);
    // True while it follows a path or its agent still plans one.
    bool IsPathFollowing() const;
    // Drops the path and stands still.
    void StopMovement();
    // Turns toward `direction` in the ground plane by at most rotationRate × frame time, and
    // keeps it from turning toward its movement this frame. Call it every frame it should turn.
    void RotateTowards(Vec3 direction);
    Vec3 Velocity() const;

    float RotationRate() const { return rotationRate; }
    void SetRotationRate(float degreesPerSecond) { rotationRate = degreesPerSecond; }
    NavMeshAgent* Agent() const { return agent; }
    Rigidbody* Body() const { return body; }

    static void DeclareFields(FieldTable<AgentCharacter>& f) {
        f.Field("rotationRate", &AgentCharacter::rotationRate);
        f.Field("orientToMovement", &AgentCharacter::orientToMovement);
        f.Field("agent", &AgentCharacter::agent);
        f.Field("body", &AgentCharacter::body);
    }

    void OnEnable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void Turn(Vec3 direction);

    float rotationRate = 540.0f;  // degrees per second
    bool orientToMovement = true;
    NavMeshAgent* agent = nullptr;  // the object's own when not set
    Rigidbody* body = nullptr;      // the object's own when not set
    bool _turnedThisFrame = false;
};

}  // namespace Engine
