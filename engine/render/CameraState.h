#pragma once

#include "engine/core/Math.h"

namespace Engine {

// Where a camera is, where it looks and how wide: what a virtual camera offers and the brain
// blends.
struct CameraState {
    Vec3 position;
    Quat rotation;
    float fieldOfView = 60.0f;

    // t in 0..1 (already eased).
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t) {
        return {Vec3::Lerp(a.position, b.position, t), Quat::Slerp(a.rotation, b.rotation, t),
                Mathf::Lerp(a.fieldOfView, b.fieldOfView, t)};
    }
};

}  // namespace Engine
