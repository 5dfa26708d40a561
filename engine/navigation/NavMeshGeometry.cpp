/*
 * Collects triangles in flat arrays for the mesh build and tracks their bounds as vertices arrive.
 * Boxes become triangles and triangles become vertices, and the arrays stay in step: nine floats,
 * three indices and one walkable flag per triangle.
 */
#include "engine/navigation/NavMeshGeometry.h"

#include <algorithm>

namespace Engine {

// The bounds need no reset: the first vertex added overwrites them.
void NavMeshGeometry::Clear() {
    _vertices.clear();
    _indices.clear();
    _areas.clear();
}

int NavMeshGeometry::AddVertex(Vec3 v) {
    if (_vertices.empty()) {
        _min = _max = v;
    } else {
        _min = {std::min(_min.x, v.x), std::min(_min.y, v.y), std::min(_min.z, v.z)};
        _max = {std::max(_max.x, v.x), std::max(_max.y, v.y), std::max(_max.z, v.z)};
    }
    _vertices.insert(_vertices.end(), {v.x, v.y, v.z});
    return static_cast<int>(_vertices.size() / 3) - 1;
}

void NavMeshGeometry::AddTriangle(Vec3 a, Vec3 b, Vec3 c, bool walkable) {
    int ia = AddVertex(a), ib = AddVertex(b), ic = AddVertex(c);
    _indices.insert(_indices.end(), {ia, ib, ic});
    _areas.push_back(walkable ? 1 : 0);
}

void NavMeshGeometry::AddBox(Vec3 center, Quat rotation, Vec3 size, bool walkable) {
    Vec3 h = size * 0.5f;
    Vec3 corner[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the +X, +Y and +Z side: corner 5 is (+, -, +).
        Vec3 local{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
        corner[i] = center + rotation * local;
    }
    // Faces as corner quads: -X, +X, -Y, +Y, -Z, +Z.
    static constexpr int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                        {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : faces) {
        Vec3 a = corner[f[0]], b = corner[f[1]], c = corner[f[2]], d = corner[f[3]];
        // Wind each face so that its front looks out of the box: only the top then faces up.
        Vec3 outward = (a + c) * 0.5f - center;
        // The +Y face 2, 3, 7, 6 winds downward as listed, so it becomes 2, 6, 7, 3; the diagonal
        // from a to c stays.
        if (Vec3::Dot(Vec3::Cross(b - a, c - a), outward) < 0.0f) {
            std::swap(b, d);
        }
        AddTriangle(a, b, c, walkable);
        AddTriangle(a, c, d, walkable);
    }
}

Bounds NavMeshGeometry::GetBounds() const {
    if (_vertices.empty()) {
        return {};
    }
    return {(_min + _max) * 0.5f, (_max - _min) * 0.5f};
}

}  // namespace Engine
