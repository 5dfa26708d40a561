#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace Engine {

enum class NavMeshPathStatus {
    Complete,  // reaches the destination
    Partial,   // ends at the reachable point nearest to it
    Invalid,   // no path (no mesh, or a point with no mesh near it)
};

// A path over a navigation mesh as the corners to walk through, from start to end.
struct NavMeshPath {
    std::vector<Vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;

    void Clear() {
        corners.clear();
        status = NavMeshPathStatus::Invalid;
    }
    float Length() const {
        float length = 0.0f;
        for (size_t i = 1; i < corners.size(); ++i) {
            length += Vec3::Distance(corners[i - 1], corners[i]);
        }
        return length;
    }
};

}  // namespace Engine
