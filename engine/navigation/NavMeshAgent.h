#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/navigation/NavAgent.h"

#include <memory>

namespace Engine {

// Walks its object over the navigation mesh to a destination (see NavAgent). With
// updatePosition it moves the transform itself; without, something else moves the object (a
// rigid body driven by its velocity) and the agent follows where it is put.
class NavMeshAgent : public Component {
public:
    // Plans a path to the mesh point nearest `target` (PathPending until the agent's next update).
    bool SetDestination(Vec3 target);
    void ResetPath();
    bool IsStopped() const;
    void SetStopped(bool stopped);
    bool Warp(Vec3 position);

    bool PathPending() const;
    bool HasPath() const;
    NavMeshPathStatus PathStatus() const;
    float RemainingDistance() const;
    Vec3 Velocity() const;
    Vec3 DesiredVelocity() const;
    Vec3 Destination() const;
    Vec3 SteeringTarget() const;
    bool IsOnNavMesh() const;

    float Speed() const { return speed; }
    void SetSpeed(float value);
    float Acceleration() const { return acceleration; }
    void SetAcceleration(float value);
    float AngularSpeed() const { return angularSpeed; }
    void SetAngularSpeed(float value);
    float StoppingDistance() const { return stoppingDistance; }
    void SetStoppingDistance(float value);
    bool UpdatePosition() const { return updatePosition; }
    void SetUpdatePosition(bool value);
    bool UpdateRotation() const { return updateRotation; }
    void SetUpdateRotation(bool value);

    // The agent itself while enabled.
    NavAgent* Agent() const { return _agent.get(); }

    static void DeclareFields(FieldTable<NavMeshAgent>& f) {
        f.Field("speed", &NavMeshAgent::speed);
        f.Field("acceleration", &NavMeshAgent::acceleration);
        f.Field("angularSpeed", &NavMeshAgent::angularSpeed);
        f.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
        f.Field("autoBraking", &NavMeshAgent::autoBraking);
        f.Field("updatePosition", &NavMeshAgent::updatePosition);
        f.Field("updateRotation", &NavMeshAgent::updateRotation);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Configure();

    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    bool updatePosition = true;
    bool updateRotation = true;

    std::unique_ptr<NavAgent> _agent;
    Vec3 _written;  // where the agent last put the transform
};

}  // namespace Engine
