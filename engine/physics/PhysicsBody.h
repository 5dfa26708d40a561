#pragma once

#include "engine/core/Math.h"
#include "engine/physics/CollisionShape.h"

#include <cstdint>
#include <memory>
#include <optional>

class btRigidBody;
class btCollisionShape;

namespace Engine {

class PhysicsWorld;

enum class BodyType {
    Static,     // never moves by itself; moved only by SetPose
    Kinematic,  // moved by the game; pushes dynamic bodies, is not pushed
    Dynamic,    // moved by the simulation
};

enum class RotationLock {
    None,
    Upright,  // turns only about the vertical axis
    All,
};

enum class ForceMode {
    Force,           // mass × distance / s², applied over the step
    Acceleration,    // distance / s², applied over the step, ignoring mass
    Impulse,         // mass × distance / s, at once
    VelocityChange,  // distance / s, at once, ignoring mass
};

struct BodyDesc {
    BodyType type = BodyType::Static;
    CollisionShape shape;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
    int layer = 0;
    bool isTrigger = false;
    // Found by queries only (see PhysicsBody::SetQueryOnly).
    bool queryOnly = false;
    float mass = 1.0f;
    bool useGravity = true;
    RotationLock rotationLock = RotationLock::None;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    // Bodies of one non-zero group never touch each other (the colliders of one rigid body).
    std::uint32_t group = 0;
    void* userData = nullptr;
};

// One collision object in a PhysicsWorld, created and destroyed by the world. Position and
// rotation are those of the owning object; the shape's centre offset is applied inside.
class PhysicsBody {
public:
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    // Creation order in the world; ties in every ordering are broken by it.
    std::uint32_t Id() const { return _id; }
    PhysicsWorld& World() const { return *_world; }

    BodyType Type() const { return _type; }
    void SetType(BodyType type);
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger);
    // A disabled body is out of the world: no queries, contacts or triggers reach it, and its
    // trigger contacts end without exit reports.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // A query-only body is kept out of the simulation: it has no pairs, contacts or trigger
    // reports and nothing collides with it, but the world's queries find it like any other
    // body. Many of them cost the step nothing.
    bool IsQueryOnly() const { return _queryOnly; }
    void SetQueryOnly(bool queryOnly);
    std::uint32_t Group() const { return _group; }
    void SetGroup(std::uint32_t group);

    // The shape before scaling, and the scale it is built with.
    const CollisionShape& Shape() const { return _shape; }
    Vec3 Scale() const { return _scale; }
    void SetShape(const CollisionShape& shape, Vec3 scale = Vec3::One());
    // The shape as simulated (scale applied).
    const CollisionShape& ScaledShape() const { return _scaled; }

    Vec3 Position() const;
    Quat Rotation() const;
    // Teleports now: no sweep, no pushing, velocity kept.
    void SetPose(Vec3 position, Quat rotation);
    // Moves during the next step: a kinematic body sweeps there (pushing dynamic bodies in its
    // way); any other body is placed there at the start of the step.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);
    // Only dynamic bodies respond.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    RotationLock GetRotationLock() const { return _rotationLock; }
    void SetRotationLock(RotationLock lock);
    void SetDamping(float linear, float angular);

    // World-space box around the shape at the body's current pose.
    Bounds WorldBounds() const;
    // Whether the point lies inside or on the shape.
    bool ContainsPoint(Vec3 point) const;

    void* UserData() const { return _userData; }
    void SetUserData(void* userData) { _userData = userData; }

private:
    friend class PhysicsWorld;
    friend struct PhysicsQueryAccess;
    PhysicsBody(PhysicsWorld& world, std::uint32_t id, const BodyDesc& desc);

    // A new Bullet shape from _scaled, placed at the given pose.
    void Rebuild(Vec3 position, Quat rotation);
    void AddToWorld();
    void RemoveFromWorld();
    // In the simulation, or listed among the query-only bodies.
    bool InWorld() const { return _inWorld || _probeIndex >= 0; }
    void RefreshProbeBounds();
    void ApplyPendingMove();
    void ApplyFlags();

    PhysicsWorld* _world;
    std::uint32_t _id;
    BodyType _type;
    int _layer;
    bool _isTrigger;
    bool _enabled = true;
    bool _inWorld = false;
    bool _queryOnly = false;
    // Its place in the world's list of query-only bodies, -1 when not listed; and its box there.
    int _probeIndex = -1;
    Vec3 _probeMin, _probeMax;
    CollisionShape _shape;
    Vec3 _scale;
    CollisionShape _scaled;
    float _mass;
    bool _useGravity;
    RotationLock _rotationLock;
    float _linearDamping, _angularDamping;
    std::uint32_t _group;
    void* _userData;
    std::optional<Vec3> _pendingPosition;
    std::optional<Quat> _pendingRotation;
    std::uint32_t _queryStamp = 0;
    std::unique_ptr<btCollisionShape> _btShape;
    std::unique_ptr<btRigidBody> _btBody;
};

}  // namespace Engine
