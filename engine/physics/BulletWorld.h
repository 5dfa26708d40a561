#pragma once

// Internal to engine/physics: the Bullet objects behind a PhysicsWorld and conversions.

#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

namespace Engine {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

inline PhysicsBody* BodyOf(const btCollisionObject* object) {
    return object ? static_cast<PhysicsBody*>(object->getUserPointer()) : nullptr;
}

// A query marks each body it lists with its stamp, so that it lists a body once in O(1).
struct PhysicsQueryAccess {
    static std::uint32_t& Stamp(PhysicsBody& body) { return body._queryStamp; }
};

// Pairs are made only between layers that collide, never between two static bodies and never
// within one group.
class LayerPairFilter : public btOverlapFilterCallback {
public:
    explicit LayerPairFilter(const CollisionMatrix& matrix) : _matrix(matrix) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;

private:
    const CollisionMatrix& _matrix;
};

// A capsule whose size can change, so one instance serves every capsule query.
class ResizableCapsule : public btCapsuleShape {
public:
    ResizableCapsule() : btCapsuleShape(0.5f, 1.0f) {}
    void Resize(float radius, float halfHeight) {
        m_implicitShapeDimensions.setValue(radius, halfHeight, radius);
        m_collisionMargin = radius;
    }
};

struct PhysicsWorld::Impl {
    explicit Impl(const CollisionMatrix& matrix);
    ~Impl();

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    LayerPairFilter filter;

    btSphereShape querySphere{0.5f};
    ResizableCapsule queryCapsule;
    btCollisionObject queryObject;
};

}  // namespace Engine
