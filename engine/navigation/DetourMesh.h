#pragma once

// Internal to engine/navigation: the Detour objects behind a NavMesh.

#include "engine/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <string>

namespace Engine {

// Builds the Detour tile data for `geometry`; on success the caller owns `data` (dtFree).
bool BuildNavMeshData(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                      unsigned char*& data, int& size, Bounds& bounds, std::string& error);

struct NavMesh::Impl {
    static constexpr int MaxNodes = 4096;
    static constexpr int MaxPolys = 2048;
    static constexpr int MaxPath = 512;

    ~Impl() { Release(); }
    void Release() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        query = nullptr;
        mesh = nullptr;
    }

    // The polygon holding the mesh point nearest `point` (euclidean), searching outward until the
    // whole mesh is covered; 0 when the mesh is empty.
    dtPolyRef Nearest(Vec3 point, Vec3& nearest, const Bounds& meshBounds) const;

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    mutable std::array<dtPolyRef, MaxPolys> polys{};
    mutable std::array<dtPolyRef, MaxPath> path{};
    mutable std::array<float, MaxPath * 3> straight{};
};

}  // namespace Engine
