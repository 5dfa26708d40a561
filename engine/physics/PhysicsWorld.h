#pragma once

#include "engine/core/Math.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/PhysicsBody.h"

#include <array>
#include <limits>
#include <memory>
#include <span>
#include <vector>

namespace Engine {

// Whether a query reports trigger bodies.
enum class QueryTriggers { UseGlobal, Collide, Ignore };

struct BodyHit {
    PhysicsBody* body = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;
};

// Two bodies whose shapes touch, at least one of them a trigger; `a` is the older body.
struct BodyPair {
    PhysicsBody* a = nullptr;
    PhysicsBody* b = nullptr;
    constexpr bool operator==(const BodyPair&) const = default;
};

// A rigid-body world over Bullet: bodies, fixed steps, layer-filtered queries and trigger
// contacts. Everything is on the calling thread; queries allocate nothing once warm.
class PhysicsWorld {
public:
    explicit PhysicsWorld(CollisionMatrix matrix = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const CollisionMatrix& Matrix() const { return _matrix; }
    // Takes effect for pairs made from now on; bodies already touching keep their pairs.
    void SetMatrix(const CollisionMatrix& matrix) { _matrix = matrix; }

    Vec3 Gravity() const { return _gravity; }
    void SetGravity(Vec3 gravity);
    // What QueryTriggers::UseGlobal means; true unless changed.
    bool QueriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }

    PhysicsBody* CreateBody(const BodyDesc& desc);
    // Ends the body's trigger contacts without exit reports. Safe while the reports of the last
    // step are being walked: its entries there become null.
    void DestroyBody(PhysicsBody* body);
    int BodyCount() const { return static_cast<int>(_bodies.size()); }
    // The layers that hold at least one enabled query-only body.
    LayerMask QueryOnlyLayers() const { return _probeLayers; }

    // One simulation step of `dt` seconds, then the trigger contacts are compared with those of
    // the step before.
    void Step(float dt);
    // Trigger contacts that began or ended in the last step, each pair once, ordered by the ids
    // of (a, b). Valid until the next step; entries of destroyed bodies are null.
    std::span<const BodyPair> TriggerEnters() const { return _enters; }
    std::span<const BodyPair> TriggerExits() const { return _exits; }
    // Trigger contacts that hold now.
    std::span<const BodyPair> TriggerContacts() const { return _contacts; }

    // Bodies touching or inside the sphere, on layers in `mask`, written to `results` in the
    // order found; returns how many (at most results.size()).
    int OverlapSphere(Vec3 center, float radius, std::span<PhysicsBody*> results,
                      LayerMask mask = AllLayers,
                      QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The same for the capsule around the segment point0–point1 (any orientation).
    int OverlapCapsule(Vec3 point0, Vec3 point1, float radius, std::span<PhysicsBody*> results,
                       LayerMask mask = AllLayers,
                       QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The first body the ray meets within `maxDistance`. Bodies that contain the origin are not
    // hit (a ray cast from inside a unit's own collider sees past it).
    bool Raycast(Vec3 origin, Vec3 direction, BodyHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 LayerMask mask = AllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);

    struct Impl;
    Impl& Internals() { return *_impl; }

private:
    friend class PhysicsBody;
    bool HitsTriggers(QueryTriggers triggers) const;
    void AddProbe(PhysicsBody& body);
    void RemoveProbe(PhysicsBody& body);
    template <typename Callback>
    void TestProbes(Callback& callback, LayerMask mask, bool hitTriggers);
    void ForgetContacts(PhysicsBody* body, bool destroyed);
    void ComputeTriggerContacts();

    CollisionMatrix _matrix;
    Vec3 _gravity{0.0f, -9.81f, 0.0f};
    bool _queriesHitTriggers = true;
    std::uint32_t _nextId = 1;
    std::uint32_t _queryStamp = 0;
    std::unique_ptr<Impl> _impl;
    std::vector<std::unique_ptr<PhysicsBody>> _bodies;
    // The enabled query-only bodies, outside Bullet's world; the queries test them one by one.
    std::vector<PhysicsBody*> _probes;
    std::array<int, 32> _probesPerLayer{};
    LayerMask _probeLayers = 0;
    std::vector<BodyPair> _contacts;
    std::vector<BodyPair> _scratch;
    std::vector<BodyPair> _enters;
    std::vector<BodyPair> _exits;
};

}  // namespace Engine
