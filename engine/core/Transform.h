#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

namespace Engine {

class SceneObject;

// Position, rotation and scale of a scene object, relative to its parent. Every scene object has
// exactly one; it lives and dies with it.
class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& GetSceneObject() const { return _owner; }
    Transform* Parent() const;
    // Moves the object under `parent` (null: a root of its scene). With `worldPositionStays`
    // the world pose is kept, otherwise the local pose is.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    Vec3 LocalPosition() const { return _localPosition; }
    Quat LocalRotation() const { return _localRotation; }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalPosition(Vec3 p) {
        _localPosition = p;
        Changed();
    }
    void SetLocalRotation(Quat q) {
        _localRotation = q;
        Changed();
    }
    void SetLocalScale(Vec3 s) {
        _localScale = s;
        Changed();
    }
    Vec3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 LossyScale() const;
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    void SetPositionAndRotation(Vec3 position, Quat rotation) {
        SetPosition(position);
        SetRotation(rotation);
    }
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    void SetForward(Vec3 forward) { SetRotation(Quat::LookRotation(forward)); }
    void LookAt(Vec3 worldPoint) { SetForward(worldPoint - Position()); }
    void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(Vec3 eulerDegrees) { SetLocalRotation(_localRotation * Quat::Euler(eulerDegrees)); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return Rotation().Inverse() * world; }

    int ChildCount() const;
    Transform* GetChild(int index) const;
    // A descendant by a path of names separated by '/', or null.
    Transform* Find(std::string_view path) const;

    // Counts every pose change of any transform (and every reparenting), so that systems that
    // mirror poses (physics) can skip their sync when nothing moved.
    static uint64_t ChangeCount() { return s_changes; }
    static void Changed() { ++s_changes; }

private:
    static inline uint64_t s_changes = 0;
    SceneObject& _owner;
    Vec3 _localPosition;
    Quat _localRotation;
    Vec3 _localScale = Vec3::One();
};

}  // namespace Engine
