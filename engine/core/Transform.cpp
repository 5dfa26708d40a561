/*
 * Keeps a local pose for a scene object and works out world values on demand by recursing through
 * the parents, so a moved parent affects its children without any update pass. World setters
 * convert back to local values through the same chain. The hierarchy itself lives in the
 * SceneObject, which the parent and child lookups here consult.
 */
#include "engine/core/Transform.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace Engine {
namespace {
// An axis with zero scale yields 0 instead of infinity or NaN: (6, 4, 5) by (2, 0, 1) gives (3, 0,
// 5).
Vec3 SafeDivide(Vec3 v, Vec3 s) {
    auto d = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
}  // namespace

Transform* Transform::Parent() const {
    SceneObject* parent = _owner.Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Read the world pose before the parent changes, since both values are computed through the
    // current parent chain.
    Vec3 position = Position();
    Quat rotation = Rotation();
    SceneObject* newParent = parent ? &parent->GetSceneObject() : nullptr;
    if (_owner.IsTemplate() || !_owner.GetScene()) {
        // Inside a template: just move the ownership.
        SceneObject* old = _owner._parent;
        // The move needs both an old and a new parent, because the owning pointer sits in a
        // parent's _children list.
        if (old == newParent || !old || !newParent) {
            return;
        }
        auto& from = old->_children;
        for (auto it = from.begin(); it != from.end(); ++it) {
            if (it->get() == &_owner) {
                // Take ownership before erasing the slot; otherwise the erase would destroy the
                // object, and this transform with it. The erase also invalidates the iterator,
                // hence the break.
                std::unique_ptr<SceneObject> owned = std::move(*it);
                from.erase(it);
                _owner._parent = newParent;
                newParent->_children.push_back(std::move(owned));
                break;
            }
        }
    } else {
        Runtime::Instance().MoveObject(_owner, newParent);
    }
    Changed();
    // The setters now convert through the new parent. Local scale is left alone, so LossyScale can
    // change.
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
    }
}

Vec3 Transform::Position() const {
    const Transform* parent = Parent();
    if (!parent) {
        return _localPosition;
    }
    return parent->TransformPoint(_localPosition);
}

Quat Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? parent->Rotation() * _localRotation : _localRotation;
}

Vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? Vec3::Scale(parent->LossyScale(), _localScale) : _localScale;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* parent = Parent();
    _localPosition = parent ? parent->InverseTransformPoint(world) : world;
    Changed();
}

void Transform::SetRotation(Quat world) {
    const Transform* parent = Parent();
    // World rotation is parent * local, so the parent's inverse goes on the left.
    _localRotation = parent ? (parent->Rotation().Inverse() * world).Normalized() : world;
    Changed();
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return Position() + Rotation() * Vec3::Scale(LossyScale(), local);
}

// Undoes TransformPoint in reverse order: translation, rotation, then scale. With the origin at
// (10, 0, 0), no rotation and scale 2, world (12, 0, 0) gives local (1, 0, 0).
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return SafeDivide(Rotation().Inverse() * (world - Position()), LossyScale());
}

int Transform::ChildCount() const {
    return static_cast<int>(_owner.Children().size());
}

Transform* Transform::GetChild(int index) const {
    const auto& children = _owner.Children();
    return index >= 0 && index < static_cast<int>(children.size())
               ? &children[index]->GetTransform()
               : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    SceneObject* found = _owner.Find(path);
    return found ? &found->GetTransform() : nullptr;
}

}  // namespace Engine
