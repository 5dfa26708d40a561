/*
 * Ties a NavAgent to a scene object: each frame it hands the transform's position and rotation to
 * the agent, steps it, and writes back whichever of the two the agent is allowed to control. The
 * agent exists only between OnEnable and OnDisable, so every call copes with its absence. The
 * settings live in the component and are copied to the agent, which lets them be changed at any
 * time.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/Navigation.h"

namespace Engine {

void NavMeshAgent::Configure() {
    if (!_agent) {
        return;
    }
    _agent->speed = speed;
    _agent->acceleration = acceleration;
    _agent->angularSpeed = angularSpeed;
    _agent->stoppingDistance = stoppingDistance;
    _agent->autoBraking = autoBraking;
    _agent->updatePosition = updatePosition;
    _agent->updateRotation = updateRotation;
}

void NavMeshAgent::OnEnable() {
    _agent = std::make_unique<NavAgent>(Navigation::Instance().Mesh());
    Configure();
    const Transform& t = GetTransform();
    _agent->SetRotation(t.Rotation());
    _agent->Warp(t.Position());
    // Records the object's position before it is snapped to the mesh. The first Update therefore
    // sees no outside move and puts the object on the agent's mesh point.
    _written = t.Position();
}

void NavMeshAgent::OnDisable() {
    // Path, velocity and stopped state go with the agent; enabling again starts from the settings
    // alone.
    _agent.reset();
}

void NavMeshAgent::Update() {
    if (!_agent) {
        return;
    }
    Transform& t = GetTransform();
    Vec3 position = t.Position();
    // Follow the object where something else (a rigid body, the game) has put it.
    if (!updatePosition || position != _written) {
        _agent->SetNextPosition(position);
    }
    // Reading the rotation every frame makes turns applied by others the starting point for the
    // agent's own turn.
    _agent->SetRotation(t.Rotation());
    _agent->Update(Time::DeltaTime());
    if (updatePosition) {
        t.SetPosition(_agent->Position());
        // Read back from the transform, since a value that came back slightly rounded would
        // otherwise look like an outside move next frame.
        _written = t.Position();
    }
    if (updateRotation) {
        t.SetRotation(_agent->Rotation());
    }
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    if (!_agent) {
        return false;
    }
    _agent->SetDestination(target);
    // Reports whether there is a mesh to plan on, not whether the target can be reached. The
    // request is kept even when this is false.
    return _agent->Mesh().IsBuilt();
}

void NavMeshAgent::ResetPath() {
    if (_agent) {
        _agent->ResetPath();
    }
}

bool NavMeshAgent::IsStopped() const {
    return _agent && _agent->IsStopped();
}

void NavMeshAgent::SetStopped(bool stopped) {
    if (_agent) {
        _agent->SetStopped(stopped);
    }
}

bool NavMeshAgent::Warp(Vec3 position) {
    if (!_agent) {
        return false;
    }
    bool placed = _agent->Warp(position);
    // With `updatePosition` off the object stays put, and the next Update gives the agent the
    // object's position again, so the caller has to move the object too.
    if (updatePosition) {
        GetTransform().SetPosition(_agent->Position());
        _written = GetTransform().Position();
    }
    return placed;
}

bool NavMeshAgent::PathPending() const {
    return _agent && _agent->PathPending();
}
bool NavMeshAgent::HasPath() const {
    return _agent && _agent->HasPath();
}
NavMeshPathStatus NavMeshAgent::PathStatus() const {
    return _agent ? _agent->PathStatus() : NavMeshPathStatus::Invalid;
}
float NavMeshAgent::RemainingDistance() const {
    return _agent ? _agent->RemainingDistance() : 0;
}
Vec3 NavMeshAgent::Velocity() const {
    return _agent ? _agent->Velocity() : Vec3::Zero();
}
Vec3 NavMeshAgent::DesiredVelocity() const {
    return _agent ? _agent->DesiredVelocity() : Vec3::Zero();
}
Vec3 NavMeshAgent::Destination() const {
    // Without an agent, the object's own position stands in, so a distance measured to it comes
    // out as zero.
    return _agent ? _agent->Destination() : GetTransform().Position();
}
Vec3 NavMeshAgent::SteeringTarget() const {
    return _agent ? _agent->SteeringTarget() : GetTransform().Position();
}
bool NavMeshAgent::IsOnNavMesh() const {
    return _agent && _agent->IsOnNavMesh();
}

// Like the setters below, stores the value first, so one set while disabled takes effect when
// OnEnable configures the new agent.
void NavMeshAgent::SetSpeed(float value) {
    speed = value;
    Configure();
}
void NavMeshAgent::SetAcceleration(float value) {
    acceleration = value;
    Configure();
}
void NavMeshAgent::SetAngularSpeed(float value) {
    angularSpeed = value;
    Configure();
}
void NavMeshAgent::SetStoppingDistance(float value) {
    stoppingDistance = value;
    Configure();
}
void NavMeshAgent::SetUpdatePosition(bool value) {
    updatePosition = value;
    Configure();
}
void NavMeshAgent::SetUpdateRotation(bool value) {
    updateRotation = value;
    Configure();
}

}  // namespace Engine
