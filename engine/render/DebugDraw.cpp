/*
 * Keeps a list of debug shapes and expands them into coloured line segments on request. The
 * drawing calls all pass through Add, which ignores them while the view is off and works out when
 * each shape expires. In a frame, BeginFrame lets subscribers to Collect add shapes, BuildLines
 * converts what is stored without changing it, and EndFrame then removes what has expired. Calling
 * EndFrame before BuildLines would lose the shapes meant for a single frame.
 */
#include "engine/render/DebugDraw.h"

#include <cmath>

#include "engine/core/Runtime.h"

namespace Engine {
namespace {

constexpr int CircleSegments = 24;

// Two unit vectors perpendicular to n and to each other.
void Basis(Vec3 n, Vec3& u, Vec3& v) {
    // A zero normal falls back to up, so there is still a plane to draw in.
    n = n.Normalized();
    if (n.IsApproximatelyZero()) {
        n = Vec3::Up();
    }
    // The helper axis must not be nearly parallel to n, or the cross product would shrink toward
    // zero; an n of (0, 1, 0) therefore uses right.
    u = Vec3::Cross(n, std::fabs(n.y) < 0.9f ? Vec3::Up() : Vec3::Right()).Normalized();
    // No normalizing is needed here, as n and u are already perpendicular unit vectors.
    v = Vec3::Cross(n, u);
}

void Arc(std::vector<DebugLine>& out, Vec3 center, Vec3 u, Vec3 v, float radius, float from,
         float to, Color color) {
    // The segment count follows the angle: a full turn gets 24 and a half turn 12, with a minimum
    // of 2.
    int steps =
        std::max(2, static_cast<int>(CircleSegments * std::fabs(to - from) / (2.0f * Mathf::Pi)));
    Vec3 previous = center + (u * std::cos(from) + v * std::sin(from)) * radius;
    for (int i = 1; i <= steps; ++i) {
        float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        Vec3 p = center + (u * std::cos(a) + v * std::sin(a)) * radius;
        out.push_back({previous, p, color});
        previous = p;
    }
}

}  // namespace

DebugDraw::DebugDraw() {
    if (Runtime* runtime = Runtime::CurrentOrNull()) {
        // Expiry is tied to the engine's render step when a runtime exists at construction;
        // otherwise EndFrame has to be called by hand. The callback captures this object's
        // address.
        _renderStep = runtime->RenderStep.Subscribe(
            [this] { EndFrame(Runtime::Instance().TimeData().realTime); });
    }
}

DebugDraw& DebugDraw::Instance() {
    return Runtime::Instance().Service<DebugDraw>();
}

void DebugDraw::SetEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) {
        _shapes.clear();
    }
}

void DebugDraw::Add(Shape shape, float duration) {
    if (!_enabled) {
        return;
    }
    Runtime* runtime = Runtime::CurrentOrNull();
    double now = runtime ? runtime->TimeData().realTime : 0.0;
    // Real time plus duration: 2 seconds added at time 10 expires at 12. A duration of 0 or less
    // stores -1, which EndFrame drops whatever the time.
    shape.expires = duration > 0 ? now + duration : -1.0;
    _shapes.push_back(shape);
}

void DebugDraw::Line(Vec3 a, Vec3 b, Color color, float duration) {
    // The last 0 only fills the expires slot, which Add overwrites.
    Add({Kind::Line, a, b, {}, 0, color, 0}, duration);
}

void DebugDraw::Box(Vec3 center, Vec3 extents, Quat rotation, Color color, float duration) {
    // Shapes share the fields a and b: here they hold the centre and half size, for a circle the
    // centre and normal, for a capsule the two ends.
    Add({Kind::Box, center, extents, rotation, 0, color, 0}, duration);
}

void DebugDraw::Sphere(Vec3 center, float radius, Color color, float duration) {
    Add({Kind::Sphere, center, {}, {}, radius, color, 0}, duration);
}

void DebugDraw::Capsule(Vec3 p0, Vec3 p1, float radius, Color color, float duration) {
    Add({Kind::Capsule, p0, p1, {}, radius, color, 0}, duration);
}

void DebugDraw::Circle(Vec3 center, Vec3 normal, float radius, Color color, float duration) {
    Add({Kind::Circle, center, normal, {}, radius, color, 0}, duration);
}

void DebugDraw::BeginFrame() {
    if (_enabled) {
        Collect.RaiseSafe(*this);
    }
}

void DebugDraw::EndFrame(double now) {
    std::erase_if(_shapes, [now](const Shape& s) { return s.expires < 0 || s.expires <= now; });
}

void DebugDraw::BuildLines(std::vector<DebugLine>& out) const {
    for (const Shape& s : _shapes) {
        switch (s.kind) {
            case Kind::Line:
                out.push_back({s.a, s.b, s.color});
                break;
            case Kind::Box: {
                Vec3 corners[8];
                for (int i = 0; i < 8; ++i) {
                    // Bits 0, 1 and 2 of the index choose the sign on x, y and z, so corner 5 is
                    // (+x, -y, +z).
                    Vec3 local{(i & 1) ? s.b.x : -s.b.x, (i & 2) ? s.b.y : -s.b.y,
                               (i & 4) ? s.b.z : -s.b.z};
                    corners[i] = s.a + s.rotation * local;
                }
                for (int i = 0; i < 8; ++i) {
                    for (int bit : {1, 2, 4}) {
                        // Corners joined by an edge differ in one bit. Drawing only from the clear
                        // bit to the set one yields each of the 12 edges once.
                        if (!(i & bit)) {
                            out.push_back({corners[i], corners[i | bit], s.color});
                        }
                    }
                }
                break;
            }
            case Kind::Sphere:
                // Three great circles, one in each pair of world axes, stand for the sphere.
                Arc(out, s.a, Vec3::Right(), Vec3::Up(), s.radius, 0, 2 * Mathf::Pi, s.color);
                Arc(out, s.a, Vec3::Forward(), Vec3::Up(), s.radius, 0, 2 * Mathf::Pi, s.color);
                Arc(out, s.a, Vec3::Right(), Vec3::Forward(), s.radius, 0, 2 * Mathf::Pi, s.color);
                break;
            case Kind::Circle: {
                Vec3 u, v;
                Basis(s.b, u, v);
                Arc(out, s.a, u, v, s.radius, 0, 2 * Mathf::Pi, s.color);
                break;
            }
            case Kind::Capsule: {
                Vec3 axis = s.b - s.a;
                // Ends that coincide leave no axis, so up is used and the capsule takes the
                // outline of a sphere.
                Vec3 n = axis.IsApproximatelyZero() ? Vec3::Up() : axis.Normalized();
                Vec3 u, v;
                Basis(n, u, v);
                // Rings at both ends, four side lines, and the half circles of the caps.
                Arc(out, s.a, u, v, s.radius, 0, 2 * Mathf::Pi, s.color);
                Arc(out, s.b, u, v, s.radius, 0, 2 * Mathf::Pi, s.color);
                for (Vec3 side : {u, -u, v, -v}) {
                    out.push_back({s.a + side * s.radius, s.b + side * s.radius, s.color});
                }
                for (Vec3 side : {u, v}) {
                    // The sweep starts at side, reaches the tip at n a quarter turn on, and ends
                    // at -side. The other end uses -n so that its cap bulges outward too.
                    Arc(out, s.b, side, n, s.radius, 0, Mathf::Pi, s.color);
                    Arc(out, s.a, side, -n, s.radius, 0, Mathf::Pi, s.color);
                }
                break;
            }
        }
    }
}

}  // namespace Engine
