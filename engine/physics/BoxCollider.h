/*
 * Describes a box in the object's local space, before its scale; a new size goes through SetSize,
 * which also tells the physics about it.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
public:
    Vec3 Size() const { return size; }
    void SetSize(Vec3 value) {
        size = value;
        ShapeChanged();
    }
    CollisionShape LocalShape() const override { return CollisionShape::Box(size, center); }

    static void DeclareFields(FieldTable<BoxCollider>& f) {
        f.Base<Collider>();
        f.Field("size", &BoxCollider::size);
    }

private:
    Vec3 size{1, 1, 1};
};

}  // namespace Engine
