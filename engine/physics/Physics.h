#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/PhysicsWorld.h"

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace Engine {

class Collider;
class Rigidbody;
class SceneObject;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;
};

// The physics of the running engine (a Runtime service): the world of every enabled collider, the
// fixed step (run by the engine after the components' FixedUpdate), trigger callbacks, and the
// queries the game asks. Physics::Instance() reaches it.
class Physics {
public:
    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    static Physics& Instance();

    PhysicsWorld& World() { return _world; }
    // Which layers collide; read at start-up from content (CollisionMatrix::FromJson).
    void SetCollisionMatrix(const CollisionMatrix& matrix);
    Vec3 Gravity() const { return _world.Gravity(); }
    void SetGravity(Vec3 gravity) { _world.SetGravity(gravity); }
    // Whether queries report trigger colliders unless they say otherwise; true by default.
    bool QueriesHitTriggers() const { return _world.QueriesHitTriggers(); }
    void SetQueriesHitTriggers(bool hit) { _world.SetQueriesHitTriggers(hit); }
    // When true (the default) every query first moves bodies to transforms the game has moved.
    // A collider's new layer counts from the next step (or an explicit SyncTransforms).
    bool AutoSyncTransforms() const { return _autoSync; }
    void SetAutoSyncTransforms(bool sync) { _autoSync = sync; }

    // Colliders touching or inside the sphere on layers of `mask`, into `results` in the order
    // found; returns how many (at most results.size()). Colliders of destroyed objects are left
    // out. Allocates nothing once warm.
    int OverlapSphere(Vec3 center, float radius, std::span<Collider*> results,
                      LayerMask mask = AllLayers,
                      QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The same for the capsule around the segment point0–point1.
    int OverlapCapsule(Vec3 point0, Vec3 point1, float radius, std::span<Collider*> results,
                       LayerMask mask = AllLayers,
                       QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The first collider along the ray; colliders that contain the origin are not hit.
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 LayerMask mask = AllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);

    // Moves bodies to the transforms the game has moved, and follows scale and layer changes.
    // Query-only colliders follow later: their poses at the first query that can find them,
    // their layers at the next step.
    void SyncTransforms();
    // One fixed step: sync, simulate, move the rigid bodies' transforms, then call
    // OnTriggerEnter/OnTriggerExit on the components of both colliders of every trigger contact
    // that began or ended.
    void Simulate(float dt);

    // Every enabled collider, in the order they were enabled.
    const std::vector<Collider*>& Colliders() const { return _colliders; }

    // Used by Collider and Rigidbody.
    void Add(Collider& collider);
    // `keepBody`: park the body for the collider's next Add instead of destroying it.
    void Remove(Collider& collider, bool keepBody = false);
    void DestroyParked(Collider& collider);
    void ShapeChanged(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

private:
    Rigidbody* OwnerOf(const Collider& collider) const;
    void Bind(Collider& collider);
    void Sync(Collider& collider);
    void SyncBeforeQuery();
    void SyncQueryOnly(LayerMask mask);
    void SyncQueryOnlyLayers();
    void Track(Collider& collider);
    void Untrack(Collider& collider);
    void MarkSynced(Collider& collider);
    int Collect(int count, std::span<Collider*> results);
    std::span<PhysicsBody*> Scratch(size_t size);
    void Deliver(Collider& self, Collider& other, bool enter);
    void DeliverTo(SceneObject& object, Collider& other, bool enter);

    PhysicsWorld _world;
    bool _autoSync = true;
    std::uint32_t _nextGroup = 1;
    std::uint64_t _syncedWrites = 0;
    std::uint64_t _probeSyncedWrites = 0;
    bool _probesStale = true;
    std::vector<Collider*> _colliders;
    // The same colliders split by how they are synced.
    std::vector<Collider*> _simulated;
    std::vector<Collider*> _queryOnly;
    std::vector<Rigidbody*> _rigidbodies;
    std::vector<PhysicsBody*> _scratch;
    Subscription _step;
};

// Makes the physics components known to content by their type names.
void RegisterPhysicsComponents();

}  // namespace Engine
