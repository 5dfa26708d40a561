#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace Engine {

// Triangles a navigation mesh is built from. Floor triangles are walkable where they are flat
// enough; obstacle triangles only block (their tops are never walked on).
class NavMeshGeometry {
public:
    void Clear();
    bool Empty() const { return _areas.empty(); }
    int TriangleCount() const { return static_cast<int>(_areas.size()); }

    // The side toward which Cross(b - a, c - a) points is the top: a floor triangle is walked on
    // only from there.
    void AddTriangle(Vec3 a, Vec3 b, Vec3 c, bool walkable);
    // The twelve triangles of a box of full `size` around `center`, turned by `rotation`.
    void AddBox(Vec3 center, Quat rotation, Vec3 size, bool walkable);

    const std::vector<float>& Vertices() const { return _vertices; }  // x, y, z per vertex
    const std::vector<int>& Indices() const { return _indices; }      // 3 per triangle
    // Per triangle: 1 for floor, 0 for obstacle.
    const std::vector<std::uint8_t>& Walkable() const { return _areas; }
    Bounds GetBounds() const;

private:
    int AddVertex(Vec3 v);

    std::vector<float> _vertices;
    std::vector<int> _indices;
    std::vector<std::uint8_t> _areas;
    Vec3 _min, _max;
};

}  // namespace Engine
