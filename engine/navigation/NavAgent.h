#pragma once

#include "engine/core/Math.h"
#include "engine/navigation/NavMesh.h"

#include <cstdint>
#include <memory>

namespace Engine {

// An agent walking over a NavMesh: it plans a path to its destination, steers along the path's
// corners with a top speed and an acceleration, brakes before the end and turns toward where it
// goes. No scene objects; NavMeshAgent puts it on one.
class NavAgent {
public:
    explicit NavAgent(const NavMesh& mesh);
    ~NavAgent();
    NavAgent(const NavAgent&) = delete;
    NavAgent& operator=(const NavAgent&) = delete;

    float speed = 3.5f;           // m/s
    float acceleration = 8.0f;    // m/s²
    float angularSpeed = 120.0f;  // degrees per second
    float stoppingDistance = 0.0f;
    bool autoBraking = true;     // slow down to arrive instead of overshooting
    bool updatePosition = true;  // false: something else moves it (SetNextPosition)
    bool updateRotation = true;

    const NavMesh& Mesh() const { return *_mesh; }

    // Puts the agent at the mesh point nearest `position`, however far, and drops its path. On a
    // mesh not built yet the agent waits there, and is placed once a mesh lies within 2 m of it;
    // returns false meanwhile. A rebuilt mesh places agents again the same way.
    bool Warp(Vec3 position);
    // Asks for a path to the mesh point nearest `target`; it is planned at the next Update and
    // PathPending() holds until then.
    void SetDestination(Vec3 target);
    // Forgets the path (and a pending one); the agent brakes to a halt.
    void ResetPath();
    // A stopped agent keeps its path but does not walk it.
    bool IsStopped() const { return _stopped; }
    void SetStopped(bool stopped) { _stopped = stopped; }

    // One step of `dt` seconds: plan a pending path, steer, move, turn.
    void Update(float dt);
    // Where the agent's mover (a rigid body) has put it, for agents with updatePosition false.
    void SetNextPosition(Vec3 position);

    Vec3 Position() const { return _position; }
    Quat Rotation() const { return _rotation; }
    void SetRotation(Quat rotation) { _rotation = rotation; }
    Vec3 Velocity() const { return _velocity; }
    // The velocity the agent wants now: toward the next corner at the speed it may have there.
    Vec3 DesiredVelocity() const { return _desired; }
    // The mesh point the current path ends at (the requested point before it is planned).
    Vec3 Destination() const { return _destination; }
    // The corner the agent walks toward now.
    Vec3 SteeringTarget() const { return _steeringTarget; }
    bool PathPending() const { return _pending; }
    bool HasPath() const { return _hasPath; }
    NavMeshPathStatus PathStatus() const { return _status; }
    // Along the path's corners; 0 without a path.
    float RemainingDistance() const { return _remaining; }
    bool IsOnNavMesh() const { return _placed; }

private:
    void Relocate();
    void Plan();
    bool Place(Vec3 position, float maxDistance);
    void Corners();

    const NavMesh* _mesh;
    struct Corridor;
    std::unique_ptr<Corridor> _corridor;
    std::uint32_t _meshVersion;
    bool _placed = false;
    bool _pending = false;
    bool _hasPath = false;
    bool _stopped = false;
    NavMeshPathStatus _status = NavMeshPathStatus::Invalid;
    Vec3 _position;
    Quat _rotation;
    Vec3 _velocity;
    Vec3 _desired;
    Vec3 _destination;
    Vec3 _steeringTarget;
    float _remaining = 0.0f;
    bool _steeringToEnd = false;
};

}  // namespace Engine
