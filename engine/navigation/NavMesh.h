#pragma once

#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshPath.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Engine {

// A navigation mesh over Recast/Detour: built from triangles, queried for nearest points and
// paths. One thread; agents share its query object.
class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Replaces the mesh with one built from `geometry`. False, with the reason in `error`, when
    // nothing walkable came out; the mesh is then empty.
    bool Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
               std::string* error = nullptr);
    // The most voxel columns a build may take: beyond, time and memory run away (a 3 km floor
    // takes minutes and gigabytes). 2048 x 2048 columns is a 340 m square at the default size.
    static constexpr double MaxCells = 2048.0 * 2048.0;
    // Why `geometry` is too large to build with `settings` (its size and the cells it would
    // take), or none when it fits.
    static std::optional<std::string> SizeProblem(const NavMeshGeometry& geometry,
                                                  const NavMeshBuildSettings& settings);
    void Clear();

    bool IsBuilt() const;
    // Changes with every build and clear, so that agents know their polygons are gone.
    std::uint32_t Version() const { return _version; }
    int PolygonCount() const;
    Bounds GetBounds() const { return _bounds; }
    const NavMeshBuildSettings& Settings() const { return _settings; }

    // The point of the mesh nearest to `point`, however far; none only when the mesh is empty.
    std::optional<Vec3> FindNearestPoint(Vec3 point) const;
    // The nearest point when it lies within `maxDistance`.
    std::optional<Vec3> SamplePosition(Vec3 point, float maxDistance) const;
    // Whether `point` lies on the mesh (within `tolerance` of it).
    bool IsOnMesh(Vec3 point, float tolerance = 0.05f) const;

    // The path from the mesh point nearest `from` to the one nearest `to`. False when there is
    // none (the path's status says Invalid).
    bool CalculatePath(Vec3 from, Vec3 to, NavMeshPath& path) const;
    // Every polygon edge as a segment (a->b), appended to `out`: for drawing the mesh.
    void CollectEdges(std::vector<std::pair<Vec3, Vec3>>& out) const;

    struct Impl;
    Impl& Internals() const { return *_impl; }

private:
    std::unique_ptr<Impl> _impl;
    NavMeshBuildSettings _settings;
    Bounds _bounds;
    std::uint32_t _version = 0;
};

}  // namespace Engine
