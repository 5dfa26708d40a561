#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// Upright along the object's Y axis; `height` is the full height including both caps.
class CapsuleCollider : public Collider {
public:
    float Radius() const { return radius; }
    float Height() const { return height; }
    void SetRadius(float value) {
        radius = value;
        ShapeChanged();
    }
    void SetHeight(float value) {
        height = value;
        ShapeChanged();
    }
    CollisionShape LocalShape() const override {
        return CollisionShape::Capsule(radius, height, center);
    }

    static void DeclareFields(FieldTable<CapsuleCollider>& f) {
        f.Base<Collider>();
        f.Field("radius", &CapsuleCollider::radius).Min(0);
        f.Field("height", &CapsuleCollider::height).Min(0);
    }

private:
    float radius = 0.5f;
    float height = 2.0f;
};

}  // namespace Engine
