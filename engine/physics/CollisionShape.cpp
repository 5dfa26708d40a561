/*
 * Describes spheres, capsules and boxes as plain values and does the geometry on them: scaling,
 * bounds and point tests. WorldBounds and Contains take no scale, so a caller applies Scaled first
 * and uses its result.
 */
#include "engine/physics/CollisionShape.h"

#include <algorithm>
#include <cmath>

namespace Engine {

CollisionShape CollisionShape::Sphere(float radius, Vec3 center) {
    CollisionShape s;
    s.kind = Kind::Sphere;
    s.radius = radius;
    s.center = center;
    return s;
}

CollisionShape CollisionShape::Capsule(float radius, float height, Vec3 center) {
    CollisionShape s;
    s.kind = Kind::Capsule;
    s.radius = radius;
    s.height = height;
    s.center = center;
    return s;
}

CollisionShape CollisionShape::Box(Vec3 size, Vec3 center) {
    CollisionShape s;
    s.kind = Kind::Box;
    s.size = size;
    s.center = center;
    return s;
}

CollisionShape CollisionShape::Scaled(Vec3 scale) const {
    // Sizes use the absolute scale so that mirroring cannot make them negative. The centre keeps
    // the sign, so its offset is mirrored.
    Vec3 a{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    CollisionShape s = *this;
    s.center = Vec3::Scale(center, scale);
    switch (kind) {
        case Kind::Sphere:
            // A sphere stays a sphere under uneven scale: radius 0.5 at scale (1, 2, 3) becomes
            // 1.5.
            s.radius = radius * std::max({a.x, a.y, a.z});
            break;
        case Kind::Capsule:
            s.radius = radius * std::max(a.x, a.z);
            s.height = height * a.y;
            break;
        case Kind::Box:
            s.size = Vec3::Scale(size, a);
            break;
    }
    return s;
}

Bounds CollisionShape::WorldBounds(Vec3 position, Quat rotation) const {
    Vec3 c = position + rotation * center;
    switch (kind) {
        case Kind::Sphere:
            return {c, {radius, radius, radius}};
        case Kind::Capsule: {
            // Half the distance between the cap centres: height 2 and radius 0.5 give 0.5. A
            // capsule shorter than its diameter gives 0 and acts as a sphere.
            float half = std::max(0.0f, height * 0.5f - radius);
            Vec3 axis = rotation * Vec3{0, half, 0};
            return {c,
                    {std::fabs(axis.x) + radius, std::fabs(axis.y) + radius,
                     std::fabs(axis.z) + radius}};
        }
        case Kind::Box: {
            Vec3 h = size * 0.5f;
            Vec3 ex = rotation * Vec3{h.x, 0, 0};
            Vec3 ey = rotation * Vec3{0, h.y, 0};
            Vec3 ez = rotation * Vec3{0, 0, h.z};
            // Each rotated half edge adds its absolute share to each axis. A unit cube turned 45
            // degrees about Y reaches about 0.354 + 0.354 = 0.707 along X.
            return {c,
                    {std::fabs(ex.x) + std::fabs(ey.x) + std::fabs(ez.x),
                     std::fabs(ex.y) + std::fabs(ey.y) + std::fabs(ez.y),
                     std::fabs(ex.z) + std::fabs(ey.z) + std::fabs(ez.z)}};
        }
    }
    return {c, {}};
}

bool CollisionShape::Contains(Vec3 position, Quat rotation, Vec3 point) const {
    // Undoes the position, the rotation and then the centre offset, so the tests below work around
    // the origin with unrotated axes.
    Vec3 local = rotation.Inverse() * (point - position) - center;
    switch (kind) {
        case Kind::Sphere:
            return local.SqrMagnitude() <= radius * radius;
        case Kind::Capsule: {
            float half = std::max(0.0f, height * 0.5f - radius);
            // The nearest point on the segment between the cap centres; the point is inside when
            // it lies within one radius of it.
            Vec3 nearest{0, Mathf::Clamp(local.y, -half, half), 0};
            return (local - nearest).SqrMagnitude() <= radius * radius;
        }
        case Kind::Box: {
            Vec3 h = size * 0.5f;
            return std::fabs(local.x) <= h.x && std::fabs(local.y) <= h.y &&
                   std::fabs(local.z) <= h.z;
        }
    }
    return false;
}

}  // namespace Engine
