#pragma once

#include "engine/core/Math.h"

namespace Engine {

// The shape of one collider, in the local space of its object (before the object's scale).
struct CollisionShape {
    enum class Kind { Sphere, Capsule, Box };

    Kind kind = Kind::Sphere;
    Vec3 center;          // offset from the object's origin
    float radius = 0.5f;  // sphere and capsule
    float height = 2.0f;  // capsule: full height including both caps, along local Y
    Vec3 size{1, 1, 1};   // box: full size

    static CollisionShape Sphere(float radius, Vec3 center = {});
    static CollisionShape Capsule(float radius, float height, Vec3 center = {});
    static CollisionShape Box(Vec3 size, Vec3 center = {});

    // The same shape with the object's scale applied: a sphere takes the largest axis, a capsule
    // its largest horizontal axis for the radius and Y for the height.
    CollisionShape Scaled(Vec3 scale) const;

    // Axis-aligned box around the shape placed at `position` with `rotation` (scale already
    // applied with Scaled()).
    Bounds WorldBounds(Vec3 position, Quat rotation) const;
    // Whether a world point lies inside or on the shape placed at `position` with `rotation`.
    bool Contains(Vec3 position, Quat rotation, Vec3 point) const;
};

}  // namespace Engine
