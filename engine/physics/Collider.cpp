/*
 * Ties a collider to the physics service: enabling adds it, disabling removes it, and changes are
 * passed on while it is linked. Without that link or a body, the setters just store the value.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBody.h"

namespace Engine {

Collider::~Collider() {
    if (_physics) {
        _physics->Remove(*this);
    }
    // A disabled collider can still have a parked body, which would outlive it if not destroyed
    // here.
    if (_parkedIn) {
        _parkedIn->DestroyParked(*this);
    }
}

void Collider::OnEnable() {
    Physics::Instance().Add(*this);
}

void Collider::OnDisable() {
    if (_physics) {
        _physics->Remove(*this, true);
    }
}

void Collider::SetTrigger(bool trigger) {
    isTrigger = trigger;
    if (_body) {
        _body->SetTrigger(trigger);
    }
}

void Collider::SetQueryOnly(bool value) {
    queryOnly = value;
    ShapeChanged();
}

void Collider::SetCenter(Vec3 value) {
    center = value;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (_physics) {
        _physics->ShapeChanged(*this);
    }
}

CollisionShape Collider::WorldShape() const {
    return LocalShape().Scaled(GetTransform().LossyScale());
}

Engine::Bounds Collider::Bounds() const {
    const Transform& t = GetTransform();
    return WorldShape().WorldBounds(t.Position(), t.Rotation());
}

}  // namespace Engine
