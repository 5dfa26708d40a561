#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/physics/CollisionShape.h"

namespace Engine {

class PhysicsBody;
class Rigidbody;
class Physics;

// A shape of a scene object in the physics world, on the object's layer. A collider under a
// Rigidbody moves with it; any other collider is static and follows its transform when the game
// moves it. Trigger colliders report contacts (OnTriggerEnter/Exit on the components of both
// objects) and block nothing.
class Collider : public Component {
public:
    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool trigger);
    Vec3 Center() const { return center; }
    void SetCenter(Vec3 value);
    // A query-only collider is found by the physics queries and by nothing else: it makes no
    // contacts, reports no triggers and pushes nothing, and it stays out of the simulation's pair
    // search. For many small fast things the game moves itself and only asks about, such as
    // shots. A collider carried by a Rigidbody is always simulated.
    bool IsQueryOnly() const { return queryOnly; }
    void SetQueryOnly(bool value);

    // The shape in the object's local space, before its scale.
    virtual CollisionShape LocalShape() const = 0;
    // The shape with the object's current world scale applied.
    CollisionShape WorldShape() const;
    // World-space box around the collider where its transform is now.
    Engine::Bounds Bounds() const;

    // The Rigidbody this collider moves with, if any.
    Rigidbody* AttachedRigidbody() const { return _rigidbody; }
    // Its body in the physics world while the collider is enabled.
    PhysicsBody* Body() const { return _body; }

    static void DeclareFields(FieldTable<Collider>& f) {
        f.Field("isTrigger", &Collider::isTrigger);
        f.Field("center", &Collider::center);
        f.Field("queryOnly", &Collider::queryOnly);
    }

    void OnEnable() override;
    void OnDisable() override;
    ~Collider() override;

protected:
    // Subclasses call it when their shape changes.
    void ShapeChanged();

    bool isTrigger = false;
    Vec3 center;
    bool queryOnly = false;

private:
    friend class Physics;
    PhysicsBody* _body = nullptr;
    Rigidbody* _rigidbody = nullptr;
    Physics* _physics = nullptr;
    // The body kept out of the world while the collider is disabled, so that switching pooled
    // objects off and on makes no new body.
    PhysicsBody* _parked = nullptr;
    Physics* _parkedIn = nullptr;
    // The pose the body was last given from (or written back to) the transform.
    Vec3 _syncedPosition;
    Quat _syncedRotation;
    Vec3 _syncedScale;
    int _syncedLayer = 0;
    // Which of the physics' sync lists holds it.
    bool _tracked = false;
    bool _trackedQueryOnly = false;
    std::size_t _trackIndex = 0;
};

}  // namespace Engine
