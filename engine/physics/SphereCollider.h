/*
 * Describes a sphere by radius and inherited centre, and reports each SetRadius() call through
 * ShapeChanged() after storing the value, so LocalShape() already returns the new size.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider : public Collider {
public:
    float Radius() const { return radius; }
    void SetRadius(float value) {
        radius = value;
        ShapeChanged();
    }
    CollisionShape LocalShape() const override { return CollisionShape::Sphere(radius, center); }

    static void DeclareFields(FieldTable<SphereCollider>& f) {
        f.Base<Collider>();
        f.Field("radius", &SphereCollider::radius).Min(0);
    }

private:
    float radius = 0.5f;
};

}  // namespace Engine
