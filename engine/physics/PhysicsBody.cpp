/*
 * Wraps one Bullet rigid body, keeping the engine's settings beside it and pushing them across
 * when they change. Bullet places a body by its shape's centre while callers deal in the object's
 * origin, so poses are converted on the way in and out with the scaled centre. A body is either in
 * the Bullet world, on the physics world's probe list when it is query-only, or in neither.
 * Settings that decide its place or its pairs are changed by taking it out, storing the value and
 * adding it again.
 */
#include "engine/physics/PhysicsBody.h"

#include "engine/physics/BulletWorld.h"

#include <algorithm>

namespace Engine {

namespace {
// A floor for shape sizes, so that a zero or negative dimension still gives Bullet a shape with
// some volume.
constexpr float MinDimension = 1e-3f;

std::unique_ptr<btCollisionShape> MakeShape(const CollisionShape& s) {
    switch (s.kind) {
        case CollisionShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(s.radius, MinDimension));
        case CollisionShape::Kind::Capsule: {
            float radius = std::max(s.radius, MinDimension);
            // Bullet measures a capsule between its cap centres, not over its full height: height
            // 2 with radius 0.5 leaves 1. Height 1 with the same radius leaves 0, and a sphere is
            // used instead.
            float cylinder = s.height - 2.0f * radius;
            if (cylinder <= MinDimension) {
                return std::make_unique<btSphereShape>(radius);
            }
            return std::make_unique<btCapsuleShape>(radius, cylinder);
        }
        case CollisionShape::Kind::Box: {
            // Bullet boxes take half sizes.
            Vec3 h = s.size * 0.5f;
            return std::make_unique<btBoxShape>(btVector3(std::max(h.x, MinDimension),
                                                          std::max(h.y, MinDimension),
                                                          std::max(h.z, MinDimension)));
        }
    }
    return std::make_unique<btSphereShape>(0.5f);
}

// Half the thinnest dimension, used to tune the sweep of fast bodies: a box of size (2, 0.2, 4)
// gives 0.1.
float SmallestExtent(const CollisionShape& s) {
    switch (s.kind) {
        case CollisionShape::Kind::Sphere:
        case CollisionShape::Kind::Capsule:
            return s.radius;
        case CollisionShape::Kind::Box:
            return std::min({s.size.x, s.size.y, s.size.z}) * 0.5f;
    }
    return s.radius;
}
}  // namespace

PhysicsBody::PhysicsBody(PhysicsWorld& world, std::uint32_t id, const BodyDesc& desc)
    : _world(&world),
      _id(id),
      _type(desc.type),
      _layer(desc.layer),
      _isTrigger(desc.isTrigger),
      _queryOnly(desc.queryOnly),
      _shape(desc.shape),
      _scale(desc.scale),
      _scaled(desc.shape.Scaled(desc.scale)),
      _mass(desc.mass > 0.0f ? desc.mass : 1.0f),
      _useGravity(desc.useGravity),
      _rotationLock(desc.rotationLock),
      _linearDamping(desc.linearDamping),
      _angularDamping(desc.angularDamping),
      _group(desc.group),
      _userData(desc.userData) {
    _btShape = MakeShape(_scaled);
    // The body keeps a plain pointer to the shape, so _btShape has to live as long as it is set
    // there. The mass is 0 only until ApplyFlags sets the real one.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, _btShape.get());
    info.m_friction = 0.5f;
    info.m_restitution = 0.0f;
    _btBody = std::make_unique<btRigidBody>(info);
    _btBody->setUserPointer(this);
    Quat rotation = desc.rotation.Normalized();
    btTransform t(ToBt(rotation), ToBt(desc.position + rotation * _scaled.center));
    _btBody->setCenterOfMassTransform(t);
    ApplyFlags();
    AddToWorld();
}

PhysicsBody::~PhysicsBody() {
    RemoveFromWorld();
}

void PhysicsBody::AddToWorld() {
    if (InWorld() || !_enabled) {
        return;
    }
    if (_queryOnly) {
        _world->AddProbe(*this);
        // SetPose does not refresh the bounds of a body that is on no list, so they are worked out
        // on entry.
        RefreshProbeBounds();
        return;
    }
    auto& world = _world->Internals().world;
    // Layer 3 gives the group bit 8. The mask is read from the matrix at this moment, so a later
    // matrix change reaches the body only when it is added again.
    int group = static_cast<int>(LayerMask{1} << _layer);
    int mask = static_cast<int>(_world->Matrix().CollisionMask(_layer));
    world.addRigidBody(_btBody.get(), group, mask);
    _inWorld = true;
    // Adding resets gravity and the activation state; put ours back.
    ApplyFlags();
}

void PhysicsBody::RemoveFromWorld() {
    // An index of 0 or more means the body is on the probe list. A body in neither place falls
    // through both tests, so the setters can call this at any time.
    if (_probeIndex >= 0) {
        _world->RemoveProbe(*this);
        return;
    }
    if (!_inWorld) {
        return;
    }
    _world->Internals().world.removeRigidBody(_btBody.get());
    _inWorld = false;
}

// Pushes the stored settings to Bullet together. It can be repeated freely, and setters call it
// after changing a field.
void PhysicsBody::ApplyFlags() {
    btRigidBody& body = *_btBody;
    bool dynamic = _type == BodyType::Dynamic;
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
        _btShape->calculateLocalInertia(_mass, inertia);
    }
    // Bullet treats mass 0 as immovable, so static and kinematic bodies get 0 while _mass keeps
    // the value for a later switch to dynamic.
    body.setMassProps(dynamic ? _mass : 0.0f, inertia);
    body.updateInertiaTensor();

    // Comes after setMassProps, which marks a body of mass 0 as static. Clearing the bits here
    // lets a kinematic body lose that mark.
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (_type == BodyType::Static) {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    } else if (_type == BodyType::Kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    if (_isTrigger) {
        // Contacts are still found, but they no longer push anything.
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    body.setCollisionFlags(flags);

    switch (_rotationLock) {
        case RotationLock::None:
            body.setAngularFactor(btVector3(1, 1, 1));
            break;
        case RotationLock::Upright:
            // Leaves turning about the world Y axis and blocks tipping over.
            body.setAngularFactor(btVector3(0, 1, 0));
            break;
        case RotationLock::All:
            body.setAngularFactor(btVector3(0, 0, 0));
            break;
    }
    body.setDamping(_linearDamping, _angularDamping);

    // Without this flag Bullet gives the body the world's gravity whenever it is added.
    int bodyFlags = body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!_useGravity) {
        bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    }
    body.setFlags(bodyFlags);
    // Bullet turns this acceleration into a force using the body's mass, so the mass has to be set
    // first.
    body.setGravity(dynamic && _useGravity ? ToBt(_world->Gravity()) : btVector3(0, 0, 0));

    if (dynamic) {
        // Fast bodies must not tunnel through thin walls within one step.
        float extent = SmallestExtent(_scaled);
        // A sphere of radius 0.5 is swept once it moves more than 0.25 in a step, using a sphere
        // of radius 0.4. That one is kept smaller than the body so that surfaces already touching
        // it do not stop the sweep.
        body.setCcdMotionThreshold(extent * 0.5f);
        body.setCcdSweptSphereRadius(extent * 0.8f);
    } else {
        body.setCcdMotionThreshold(0.0f);
        // A body that was dynamic until now must not keep its old motion.
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    // Sleeping bodies would stop reporting trigger contacts; rooms hold few enough bodies.
    if (_type == BodyType::Static) {
        body.forceActivationState(ISLAND_SLEEPING);
    } else {
        body.forceActivationState(DISABLE_DEACTIVATION);
    }
}

void PhysicsBody::Rebuild(Vec3 position, Quat rotation) {
    bool wasInWorld = InWorld();
    RemoveFromWorld();
    // The old shape stays alive until the body points to the new one, so Bullet does not hold a
    // freed shape in between.
    auto oldShape = std::move(_btShape);
    _btShape = MakeShape(_scaled);
    _btBody->setCollisionShape(_btShape.get());
    oldShape.reset();
    btTransform t(ToBt(rotation), ToBt(position + rotation * _scaled.center));
    _btBody->setWorldTransform(t);
    // Both transforms get the same pose, so Bullet does not read the change as movement.
    _btBody->setInterpolationWorldTransform(t);
    // Inertia and the sweep sizes depend on the shape, so they are worked out again.
    ApplyFlags();
    if (wasInWorld) {
        AddToWorld();
    }
}

void PhysicsBody::SetType(BodyType type) {
    if (type == _type) {
        return;
    }
    // A body outside the world stays outside and takes the new type along when it is enabled.
    bool wasInWorld = InWorld();
    RemoveFromWorld();
    _type = type;
    // Runs before the body is added, because Bullet handles static and moving bodies differently
    // on entry.
    ApplyFlags();
    if (wasInWorld) {
        AddToWorld();
    }
}

void PhysicsBody::SetLayer(int layer) {
    if (layer == _layer) {
        return;
    }
    bool wasInWorld = InWorld();
    // Bullet fixes the layer's filter bits when a body is added, so a new layer needs a fresh
    // entry.
    RemoveFromWorld();
    _layer = layer;
    if (wasInWorld) {
        AddToWorld();
    }
}

void PhysicsBody::SetGroup(std::uint32_t group) {
    if (group == _group) {
        return;
    }
    bool wasInWorld = InWorld();
    RemoveFromWorld();
    // The group is not among the bits given to Bullet. Adding the body again makes its pairs form
    // anew, under the new group.
    _group = group;
    if (wasInWorld) {
        AddToWorld();
    }
}

void PhysicsBody::SetQueryOnly(bool queryOnly) {
    if (queryOnly == _queryOnly) {
        return;
    }
    bool wasInWorld = InWorld();
    RemoveFromWorld();
    // Removal goes by where the body is now, and adding goes by this flag, so the body changes
    // places here.
    _queryOnly = queryOnly;
    if (wasInWorld) {
        AddToWorld();
    }
}

// Stores the box around the shape at its present pose. It has to run again whenever a probe moves
// or changes shape; a rebuild gets there through AddToWorld.
void PhysicsBody::RefreshProbeBounds() {
    btVector3 lo, hi;
    _btShape->getAabb(_btBody->getWorldTransform(), lo, hi);
    _probeMin = FromBt(lo);
    _probeMax = FromBt(hi);
}

void PhysicsBody::SetTrigger(bool isTrigger) {
    if (isTrigger == _isTrigger) {
        return;
    }
    _isTrigger = isTrigger;
    // A trigger differs only in its collision flags, so the body can stay in the world.
    ApplyFlags();
}

void PhysicsBody::SetEnabled(bool enabled) {
    if (enabled == _enabled) {
        return;
    }
    // Set before AddToWorld, which does nothing for a disabled body.
    _enabled = enabled;
    if (enabled) {
        AddToWorld();
    } else {
        RemoveFromWorld();
        // Dropped so that a body enabled later does not jump to an old target.
        _pendingPosition.reset();
        _pendingRotation.reset();
        _world->ForgetContacts(this, false);
    }
}

void PhysicsBody::SetShape(const CollisionShape& shape, Vec3 scale) {
    CollisionShape scaled = shape.Scaled(scale);
    // Compares the scaled results, not the inputs: a centred sphere of radius 1 at scale 0.5
    // equals one of radius 0.5 at scale 1, and the costly rebuild is skipped.
    bool same = scaled.kind == _scaled.kind && scaled.center == _scaled.center &&
                scaled.radius == _scaled.radius && scaled.height == _scaled.height &&
                scaled.size == _scaled.size;
    _shape = shape;
    _scale = scale;
    if (same) {
        return;
    }
    // Position subtracts the old scaled centre, so the pose has to be read before _scaled is
    // replaced. The object's origin then stays put while the shape changes.
    Vec3 position = Position();
    Quat rotation = Rotation();
    _scaled = scaled;
    Rebuild(position, rotation);
}

Vec3 PhysicsBody::Position() const {
    const btTransform& t = _btBody->getWorldTransform();
    // Reverses the offset applied by SetPose: with centre (0, 1, 0) and no rotation, a Bullet
    // origin of (0, 3, 0) means an object at (0, 2, 0).
    return FromBt(t.getOrigin()) - Rotation() * _scaled.center;
}

Quat PhysicsBody::Rotation() const {
    return FromBt(_btBody->getWorldTransform().getRotation());
}

void PhysicsBody::SetPose(Vec3 position, Quat rotation) {
    rotation = rotation.Normalized();
    btTransform t(ToBt(rotation), ToBt(position + rotation * _scaled.center));
    _btBody->setWorldTransform(t);
    // Moving both transforms makes this a jump: a kinematic body gets no velocity from it.
    _btBody->setInterpolationWorldTransform(t);
    _pendingPosition.reset();
    _pendingRotation.reset();
    if (_inWorld) {
        // Updates the box Bullet searches by, so a query before the next step finds the body at
        // its new place.
        _world->Internals().world.updateSingleAabb(_btBody.get());
    } else if (_probeIndex >= 0) {
        RefreshProbeBounds();
    }
}

void PhysicsBody::MovePosition(Vec3 position) {
    // Only stored until ApplyPendingMove runs; a second call before that replaces the first.
    _pendingPosition = position;
}

void PhysicsBody::MoveRotation(Quat rotation) {
    _pendingRotation = rotation.Normalized();
}

void PhysicsBody::ApplyPendingMove() {
    if (!_pendingPosition && !_pendingRotation) {
        return;
    }
    // If just one of the two was requested, the other comes from the current pose.
    Vec3 position = _pendingPosition.value_or(Position());
    Quat rotation = _pendingRotation.value_or(Rotation());
    _pendingPosition.reset();
    _pendingRotation.reset();
    if (_type == BodyType::Kinematic && _inWorld) {
        // Only the target changes: the step derives the sweep velocity from the old pose.
        btTransform t(ToBt(rotation), ToBt(position + rotation * _scaled.center));
        _btBody->setWorldTransform(t);
    } else {
        // Other bodies jump to the target and keep the velocities they had.
        btVector3 linear = _btBody->getLinearVelocity();
        btVector3 angular = _btBody->getAngularVelocity();
        SetPose(position, rotation);
        _btBody->setLinearVelocity(linear);
        _btBody->setAngularVelocity(angular);
    }
}

Vec3 PhysicsBody::Velocity() const {
    switch (_type) {
        case BodyType::Dynamic:
            return FromBt(_btBody->getLinearVelocity());
        case BodyType::Kinematic:
            // Bullet derives a kinematic body's velocity from its change of pose during the step.
            return FromBt(_btBody->getInterpolationLinearVelocity());
        case BodyType::Static:
            break;
    }
    return Vec3::Zero();
}

void PhysicsBody::SetVelocity(Vec3 velocity) {
    if (_type == BodyType::Dynamic) {
        _btBody->setLinearVelocity(ToBt(velocity));
    }
}

Vec3 PhysicsBody::AngularVelocity() const {
    switch (_type) {
        case BodyType::Dynamic:
            return FromBt(_btBody->getAngularVelocity());
        case BodyType::Kinematic:
            return FromBt(_btBody->getInterpolationAngularVelocity());
        case BodyType::Static:
            break;
    }
    return Vec3::Zero();
}

void PhysicsBody::SetAngularVelocity(Vec3 velocity) {
    if (_type == BodyType::Dynamic) {
        // The factor removes spin about locked axes: under Upright, (1, 2, 3) becomes (0, 2, 0).
        _btBody->setAngularVelocity(ToBt(velocity) * _btBody->getAngularFactor());
    }
}

void PhysicsBody::AddForce(Vec3 force, ForceMode mode) {
    if (_type != BodyType::Dynamic) {
        return;
    }
    btVector3 f = ToBt(force);
    // With mass 2 and a vector of length 10, Force accelerates by 5 and Acceleration by 10, while
    // Impulse changes the velocity at once by 5 and VelocityChange by 10.
    switch (mode) {
        case ForceMode::Force:
            _btBody->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            _btBody->applyCentralForce(f * _mass);
            break;
        case ForceMode::Impulse:
            _btBody->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            _btBody->setLinearVelocity(_btBody->getLinearVelocity() + f);
            break;
    }
}

void PhysicsBody::SetMass(float mass) {
    // Zero and negative masses become 1, since Bullet would treat a mass of 0 as immovable.
    _mass = mass > 0.0f ? mass : 1.0f;
    ApplyFlags();
}

void PhysicsBody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    ApplyFlags();
}

void PhysicsBody::SetRotationLock(RotationLock lock) {
    _rotationLock = lock;
    ApplyFlags();
    // The angular factor limits new turning only, so spin the body already has about a locked axis
    // is removed here.
    if (lock != RotationLock::None && _type == BodyType::Dynamic) {
        _btBody->setAngularVelocity(_btBody->getAngularVelocity() * _btBody->getAngularFactor());
    }
}

void PhysicsBody::SetDamping(float linear, float angular) {
    _linearDamping = linear;
    _angularDamping = angular;
    _btBody->setDamping(linear, angular);
}

Bounds PhysicsBody::WorldBounds() const {
    // Worked out from the scaled shape and not from Bullet's, so the minimum size applied in
    // MakeShape does not show here.
    return _scaled.WorldBounds(Position(), Rotation());
}

bool PhysicsBody::ContainsPoint(Vec3 point) const {
    return _scaled.Contains(Position(), Rotation(), point);
}

}  // namespace Engine
