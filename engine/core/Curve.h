#pragma once

#include <cstddef>
#include <vector>

namespace Engine {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// A keyframed float curve. Between keys it follows cubic Hermite segments with the keys'
// tangents; outside the keys it holds the first or last value.
class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys) : _keys(std::move(keys)) {}
    // A straight line between (t0, v0) and (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    static Curve Constant(float value) { return Curve({{0, value, 0, 0}}); }

    float Evaluate(float time) const;
    const std::vector<CurveKey>& Keys() const { return _keys; }
    bool Empty() const { return _keys.empty(); }
    // Sets every key's tangents to the slopes of the straight segments around it.
    void MakeLinearTangents();

private:
    std::vector<CurveKey> _keys;
};

}  // namespace Engine
