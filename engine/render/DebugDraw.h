#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace Engine {

struct DebugLine {
    Vec3 a, b;
    Color color;
};

// Lines, boxes, spheres and capsules drawn over the scene for debugging (colliders, the nav
// mesh, paths). Shapes are kept only while the view is on; a duration of 0 keeps a shape for the
// frame it was added in, a longer one for that many real seconds. Whoever has something to show
// either adds it when it likes or subscribes to Collect, which the renderer raises each frame
// the view is on, just before drawing.
class DebugDraw {
public:
    DebugDraw();
    DebugDraw(const DebugDraw&) = delete;
    DebugDraw& operator=(const DebugDraw&) = delete;

    // The running engine's (a service of the runtime).
    static DebugDraw& Instance();

    bool Enabled() const { return _enabled; }
    // Turning the view off drops every shape.
    void SetEnabled(bool enabled);
    void Toggle() { SetEnabled(!_enabled); }

    void Line(Vec3 a, Vec3 b, Color color, float duration = 0);
    void Ray(Vec3 origin, Vec3 direction, Color color, float duration = 0) {
        Line(origin, origin + direction, color, duration);
    }
    // A box of half size `extents`, turned by `rotation` about its centre.
    void Box(Vec3 center, Vec3 extents, Quat rotation, Color color, float duration = 0);
    void Sphere(Vec3 center, float radius, Color color, float duration = 0);
    // The capsule around the segment p0-p1.
    void Capsule(Vec3 p0, Vec3 p1, float radius, Color color, float duration = 0);
    void Circle(Vec3 center, Vec3 normal, float radius, Color color, float duration = 0);

    Event<DebugDraw&> Collect;

    int ShapeCount() const { return static_cast<int>(_shapes.size()); }
    // Raises Collect when the view is on (the renderer calls it before drawing).
    void BeginFrame();
    // Every shape as line segments, appended to `out`.
    void BuildLines(std::vector<DebugLine>& out) const;
    // Drops the shapes whose time is over; the engine's render step calls it after drawing.
    void EndFrame(double now);

private:
    enum class Kind { Line, Box, Sphere, Capsule, Circle };
    struct Shape {
        Kind kind;
        Vec3 a, b;
        Quat rotation;
        float radius;
        Color color;
        double expires;  // real time; negative: the end of the frame
    };
    void Add(Shape shape, float duration);

    std::vector<Shape> _shapes;
    bool _enabled = false;
    Subscription _renderStep;
};

}  // namespace Engine
