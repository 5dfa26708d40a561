#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsBody.h"

namespace Engine {

class Collider;
class Physics;

// Makes the first collider of its object a moving body: dynamic (moved by velocity, forces and
// contacts) or kinematic (moved only by the game, pushing dynamic bodies). Its transform follows
// the body after every physics step; colliders of child objects are carried along.
class Rigidbody : public Component {
public:
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);
    // Velocity changes at once; forces act over the next step. Kinematic bodies ignore them.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

    // The body's pose.
    Vec3 Position() const;
    Quat Rotation() const;
    // Teleport now: the body and the transform.
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    // Move during the next physics step (a kinematic body sweeps and pushes on its way).
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    bool IsKinematic() const { return isKinematic; }
    void SetKinematic(bool kinematic);
    float Mass() const { return mass; }
    void SetMass(float value);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    // No rotation from contacts at all.
    bool FreezeRotation() const { return freezeRotation; }
    void SetFreezeRotation(bool value);
    // Turns only about the vertical axis (characters that must not tip over).
    bool Upright() const { return upright; }
    void SetUpright(bool value);
    void SetDrag(float linear, float angular);

    // The collider whose body this is, while enabled.
    Collider* MainCollider() const { return _main; }

    static void DeclareFields(FieldTable<Rigidbody>& f) {
        f.Field("mass", &Rigidbody::mass);
        f.Field("isKinematic", &Rigidbody::isKinematic);
        f.Field("useGravity", &Rigidbody::useGravity);
        f.Field("freezeRotation", &Rigidbody::freezeRotation);
        f.Field("upright", &Rigidbody::upright);
        f.Field("drag", &Rigidbody::drag);
        f.Field("angularDrag", &Rigidbody::angularDrag);
    }

    void OnEnable() override;
    void OnDisable() override;
    ~Rigidbody() override;

    // The body settings this rigidbody asks for (type, mass, gravity, rotation lock).
    void ApplyTo(PhysicsBody& body) const;

private:
    friend class Physics;
    PhysicsBody* Body() const;
    void Refresh();

    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;
    bool freezeRotation = false;
    bool upright = false;
    float drag = 0.0f;
    float angularDrag = 0.05f;

    Collider* _main = nullptr;
    Physics* _physics = nullptr;
    std::uint32_t _group = 0;
};

}  // namespace Engine
