/*
 * Grows and ages a trail of world positions. LateUpdate picks the time step and hands it to
 * Advance, which moves the trail's clock on, drops old points and then samples the object's
 * position. Points are stamped with that clock, so their normalized age, and the width and colour
 * derived from it, follow it too.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/RenderWorld.h"

namespace Engine {

void TrailRenderer::DeclareFields(FieldTable<TrailRenderer>& f) {
    f.Field("time", &TrailRenderer::time);
    f.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    f.Field("startWidth", &TrailRenderer::startWidth);
    f.Field("endWidth", &TrailRenderer::endWidth);
    f.Field("startColor", &TrailRenderer::startColor);
    f.Field("endColor", &TrailRenderer::endColor);
    f.Field("emitting", &TrailRenderer::emitting);
    f.Field("useUnscaledTime", &TrailRenderer::useUnscaledTime);
    f.Field("renderMode", &TrailRenderer::renderMode);
}

void TrailRenderer::Clear() {
    _points.clear();
}

void TrailRenderer::AddPosition(Vec3 position) {
    if (_points.capacity() == 0) {
        // Room for a typical trail at once, so that pooled trails do not grow frame by frame.
        _points.reserve(64);
    }
    _points.push_back({position, _clock});
}

float TrailRenderer::NormalizedAge(const TrailPoint& point) const {
    // With `time` 0.5, a point born at 2.0 has age 0.5 when the clock reads 2.25. A `time` of 0 or
    // less counts as fully aged, which also avoids the division.
    return time > 0 ? Mathf::Clamp01((_clock - point.birth) / time) : 1.0f;
}

float TrailRenderer::WidthAt(float normalizedAge) const {
    return Mathf::Lerp(startWidth, endWidth, normalizedAge);
}

Color TrailRenderer::ColorAt(float normalizedAge) const {
    return Color::Lerp(startColor, endColor, normalizedAge);
}

void TrailRenderer::DropExpired() {
    size_t expired = 0;
    // The clock never runs back, so births are in order and the scan can stop at the first live
    // point.
    while (expired < _points.size() && _clock - _points[expired].birth >= time) {
        ++expired;
    }
    if (expired > 0) {
        _points.erase(_points.begin(), _points.begin() + static_cast<std::ptrdiff_t>(expired));
    }
}

void TrailRenderer::Advance(float dt) {
    if (dt > 0) {
        _clock += dt;
    }
    // Expiry comes before the emitting check, so a trail that stopped emitting still shrinks away.
    DropExpired();
    if (!emitting) {
        return;
    }
    Vec3 here = GetTransform().Position();
    // Squared lengths avoid a square root: a spacing of 0.1 is compared as 0.01. An empty trail
    // takes a point even at rest.
    if (_points.empty() ||
        (here - _points.back().position).SqrMagnitude() >= minVertexDistance * minVertexDistance) {
        AddPosition(here);
    }
}

void TrailRenderer::OnEnable() {
    RenderWorld::Instance().Add(*this);
}

void TrailRenderer::OnDisable() {
    RenderWorld::Instance().Remove(*this);
}

void TrailRenderer::LateUpdate() {
    Advance(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

}  // namespace Engine
