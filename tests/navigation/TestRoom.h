#pragma once

#include "engine/navigation/NavMesh.h"

namespace NavigationTest {

using namespace Engine;

// A 20 x 30 m floor (top at y = 0) with a wall across the middle that leaves a gap of 2.5 m at
// each side: from z = -8 to z = +8 an agent has to walk around one of its ends.
inline NavMeshGeometry WalledRoom(float wallLength = 15.0f) {
    NavMeshGeometry g;
    g.AddBox({0, -0.1f, 0}, Quat::Identity(), {20, 0.2f, 30}, true);
    g.AddBox({0, 1.0f, 0}, Quat::Identity(), {wallLength, 2.0f, 1.0f}, false);
    return g;
}

inline bool Crosses(Vec3 a, Vec3 b, float wallHalfLength) {
    // The segment a-b passes z = 0 inside the wall's length.
    if ((a.z < 0) == (b.z < 0)) {
        return false;
    }
    float t = a.z / (a.z - b.z);
    float x = a.x + (b.x - a.x) * t;
    return std::fabs(x) < wallHalfLength;
}

}  // namespace NavigationTest
