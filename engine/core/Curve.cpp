/*
 * Evaluates keyframed curves with cubic Hermite segments and derives tangents that make those
 * segments straight.
 */
#include "engine/core/Curve.h"

namespace Engine {

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Keys at the same time get slope 0 instead of a division by zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

// For keys (0, 0), (1, 2), (3, 2) the middle key gets in-tangent 2 and out-tangent 0. The
// outermost two tangents are left alone, as Evaluate does not use them.
void Curve::MakeLinearTangents() {
    for (size_t i = 0; i < _keys.size(); ++i) {
        if (i > 0) {
            const CurveKey& a = _keys[i - 1];
            const CurveKey& b = _keys[i];
            _keys[i].inTangent = b.time != a.time ? (b.value - a.value) / (b.time - a.time) : 0.0f;
        }
        if (i + 1 < _keys.size()) {
            const CurveKey& a = _keys[i];
            const CurveKey& b = _keys[i + 1];
            _keys[i].outTangent = b.time != a.time ? (b.value - a.value) / (b.time - a.time) : 0.0f;
        }
    }
}

float Curve::Evaluate(float time) const {
    if (_keys.empty()) {
        return 0.0f;
    }
    if (time <= _keys.front().time) {
        return _keys.front().value;
    }
    if (time >= _keys.back().time) {
        return _keys.back().value;
    }
    // The search relies on keys sorted by time; the check against the last key guarantees that it
    // ends.
    size_t i = 1;
    while (_keys[i].time < time) {
        ++i;
    }
    const CurveKey& a = _keys[i - 1];
    const CurveKey& b = _keys[i];
    float dt = b.time - a.time;
    if (dt <= 0.0f) {
        return b.value;
    }
    float t = (time - a.time) / dt;
    float t2 = t * t, t3 = t2 * t;
    float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t;
    float h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    // Tangents are slopes per unit of time, so dt scales them to the segment. Linear(0, 0, 2, 4)
    // at time 1 gives 0 + 0.5 + 2 - 0.5 = 2.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace Engine
