#pragma once

#include <cmath>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace Engine::UI {

// A 2D affine map: p -> t + x * p.x + y * p.y. The user interface lays out and hit-tests in the
// screen plane; a rotation out of that plane shows as its flat projection.
struct Affine2 {
    Vec2 x{1, 0};
    Vec2 y{0, 1};
    Vec2 t{0, 0};

    static Affine2 Translation(Vec2 offset) { return {{1, 0}, {0, 1}, offset}; }
    static Affine2 TranslationScale(Vec2 offset, float scale) {
        return {{scale, 0}, {0, scale}, offset};
    }
    // The local-to-parent map of a transform, seen in the parent's XY plane.
    static Affine2 FromLocal(const Transform& transform) {
        Quat q = transform.LocalRotation();
        Vec3 s = transform.LocalScale();
        Vec3 p = transform.LocalPosition();
        Vec3 ax = q * Vec3{s.x, 0, 0};
        Vec3 ay = q * Vec3{0, s.y, 0};
        return {{ax.x, ax.y}, {ay.x, ay.y}, {p.x, p.y}};
    }

    Vec2 Apply(Vec2 p) const { return t + x * p.x + y * p.y; }
    Vec2 ApplyVector(Vec2 v) const { return x * v.x + y * v.y; }

    // (a * b).Apply(p) == a.Apply(b.Apply(p))
    Affine2 operator*(const Affine2& b) const {
        return {ApplyVector(b.x), ApplyVector(b.y), Apply(b.t)};
    }

    // None when the map squashes the plane to a line (zero scale, or turned edge-on).
    std::optional<Affine2> Inverse() const {
        float det = x.x * y.y - y.x * x.y;
        if (!(std::fabs(det) > 1e-12f)) {
            return std::nullopt;
        }
        float inv = 1.0f / det;
        Vec2 ix{y.y * inv, -x.y * inv};
        Vec2 iy{-y.x * inv, x.x * inv};
        Affine2 r{ix, iy, {0, 0}};
        r.t = -r.ApplyVector(t);
        return r;
    }
};

}  // namespace Engine::UI
