/*
 * Passes the component's settings and commands on to the physics body of its main collider, which
 * Body() looks up afresh on each call. Without a body, velocities read as zero, velocity and force
 * requests are dropped, and pose calls use the transform instead. The setters store their value
 * first and then push all settings together through Refresh() and ApplyTo(), so a value set while
 * there is no body stays in the field until settings are next applied.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace Engine {

Rigidbody::~Rigidbody() {
    // A null _physics means there is no world to leave, so destruction then does nothing more.
    if (_physics) {
        _physics->Remove(*this);
    }
}

void Rigidbody::OnEnable() {
    Physics::Instance().Add(*this);
}

void Rigidbody::OnDisable() {
    if (_physics) {
        _physics->Remove(*this);
    }
}

PhysicsBody* Rigidbody::Body() const {
    return _main ? _main->Body() : nullptr;
}

void Rigidbody::ApplyTo(PhysicsBody& body) const {
    body.SetType(isKinematic ? BodyType::Kinematic : BodyType::Dynamic);
    body.SetMass(mass);
    body.SetUseGravity(useGravity);
    // freezeRotation is tested first: with both flags set the lock is All, and upright counts only
    // when freezeRotation is false.
    body.SetRotationLock(freezeRotation ? RotationLock::All
                         : upright      ? RotationLock::Upright
                                        : RotationLock::None);
    body.SetDamping(drag, angularDrag);
}

void Rigidbody::Refresh() {
    if (PhysicsBody* body = Body()) {
        ApplyTo(*body);
    }
}

Vec3 Rigidbody::Velocity() const {
    PhysicsBody* body = Body();
    return body ? body->Velocity() : Vec3::Zero();
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    if (PhysicsBody* body = Body()) {
        body->SetVelocity(velocity);
    }
}

Vec3 Rigidbody::AngularVelocity() const {
    PhysicsBody* body = Body();
    return body ? body->AngularVelocity() : Vec3::Zero();
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    if (PhysicsBody* body = Body()) {
        body->SetAngularVelocity(velocity);
    }
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (PhysicsBody* body = Body()) {
        body->AddForce(force, mode);
    }
}

Vec3 Rigidbody::Position() const {
    PhysicsBody* body = Body();
    return body ? body->Position() : GetTransform().Position();
}

Quat Rigidbody::Rotation() const {
    PhysicsBody* body = Body();
    return body ? body->Rotation() : GetTransform().Rotation();
}

void Rigidbody::SetPosition(Vec3 position) {
    GetTransform().SetPosition(position);
    if (PhysicsBody* body = Body()) {
        // SetPose takes a whole pose, so the body's own rotation is handed back and only the
        // position changes.
        body->SetPose(position, body->Rotation());
    }
}

void Rigidbody::SetRotation(Quat rotation) {
    GetTransform().SetRotation(rotation);
    if (PhysicsBody* body = Body()) {
        body->SetPose(body->Position(), rotation);
    }
}

void Rigidbody::MovePosition(Vec3 position) {
    // With a body the transform is not written here; only the fallback moves it at once.
    if (PhysicsBody* body = Body()) {
        body->MovePosition(position);
    } else {
        GetTransform().SetPosition(position);
    }
}

void Rigidbody::MoveRotation(Quat rotation) {
    if (PhysicsBody* body = Body()) {
        body->MoveRotation(rotation);
    } else {
        GetTransform().SetRotation(rotation);
    }
}

void Rigidbody::SetKinematic(bool kinematic) {
    isKinematic = kinematic;
    Refresh();
}

void Rigidbody::SetMass(float value) {
    mass = value;
    Refresh();
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity = value;
    Refresh();
}

void Rigidbody::SetFreezeRotation(bool value) {
    freezeRotation = value;
    Refresh();
}

void Rigidbody::SetUpright(bool value) {
    upright = value;
    Refresh();
}

void Rigidbody::SetDrag(float linear, float angular) {
    drag = linear;
    angularDrag = angular;
    Refresh();
}

}  // namespace Engine
