#pragma once

#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"

namespace Engine {

struct TrailPoint {
    Vec3 position;
    float birth = 0;  // on the trail's own clock
};

// A ribbon behind a moving object: after every update a point is added where the object is,
// once it has moved `minVertexDistance` from the last one, and each point lives `time` seconds.
// Points are world positions; the ribbon runs from the oldest point to the object's current
// position, `startWidth` wide and `startColor` at the object, `endWidth` and `endColor` at the
// oldest end. Disabling the object keeps the points (Clear removes them).
class TrailRenderer : public Component {
public:
    float time = 0.5f;
    float minVertexDistance = 0.1f;
    float startWidth = 0.3f;
    float endWidth = 0.0f;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    bool emitting = true;
    bool useUnscaledTime = false;
    RenderMode renderMode = RenderMode::Transparent;

    static void DeclareFields(FieldTable<TrailRenderer>& f);

    float Time() const { return time; }
    void SetTime(float seconds) { time = seconds; }

    // Removes every point.
    void Clear();
    // Adds a point now, however near the last one.
    void AddPosition(Vec3 position);
    int PositionCount() const { return static_cast<int>(_points.size()); }
    // Throws std::out_of_range for an index outside 0 .. PositionCount() - 1.
    Vec3 GetPosition(int index) const { return _points.at(static_cast<size_t>(index)).position; }
    // Oldest first.
    std::span<const TrailPoint> Points() const { return _points; }
    // 0 for a point just added, 1 for one about to expire.
    float NormalizedAge(const TrailPoint& point) const;
    float WidthAt(float normalizedAge) const;
    Color ColorAt(float normalizedAge) const;

    // Runs the trail's clock on by dt: drops the expired points, adds one where the object is.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void DropExpired();

    std::vector<TrailPoint> _points;
    float _clock = 0;
};

}  // namespace Engine
