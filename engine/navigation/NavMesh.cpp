/*
 * Owns the Detour mesh and its query object, and answers nearest-point and path questions with
 * them. Build always clears first, then creates the mesh and finally the query, so a query that
 * exists means the mesh is ready. Path searches begin by snapping both ends to the mesh through
 * Nearest. The result buffers inside Impl are shared by every caller, agents included, so their
 * contents last only until the next search and must be copied out.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/navigation/DetourMesh.h"

#include <DetourAlloc.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {
// The three low bits of `corner` pick the upper or lower bound per axis: 5 (binary 101) means
// upper x, lower y, upper z.
float FarthestCorner(Vec3 point, const Bounds& bounds) {
    Vec3 lo = bounds.Min(), hi = bounds.Max();
    float reach = 0.0f;
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 c{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        reach = std::max(reach, Vec3::Distance(point, c));
    }
    return reach;
}
}  // namespace

// Searches a cube around the point and widens it until the best hit is proven. With nothing found,
// the half-size goes from 1 to 4 to 16, up to `reach`. A hit 1.5 m away in the first cube is not
// proven, because that cube covers only 1 m in each direction, so the search repeats at about
// 1.5016. `nearest` is left unwritten when the result is 0.
dtPolyRef NavMesh::Impl::Nearest(Vec3 point, Vec3& nearest, const Bounds& meshBounds) const {
    if (query == nullptr) {
        return 0;
    }
    const float center[3] = {point.x, point.y, point.z};
    // Beyond this every polygon lies inside the search box.
    const float reach = FarthestCorner(point, meshBounds) + 1.0f;
    float extent = 1.0f;
    dtPolyRef best = 0;
    float bestSq = std::numeric_limits<float>::max();
    for (;;) {
        const float half[3] = {extent, extent, extent};
        int count = 0;
        query->queryPolygons(center, half, &filter, polys.data(), &count, MaxPolys);
        for (int i = 0; i < count; ++i) {
            float closest[3];
            if (dtStatusFailed(query->closestPointOnPoly(polys[i], center, closest, nullptr))) {
                continue;
            }
            Vec3 c{closest[0], closest[1], closest[2]};
            float sq = (c - point).SqrMagnitude();
            if (sq < bestSq) {
                bestSq = sq;
                best = polys[i];
                nearest = c;
            }
        }
        // Any nearer point would lie inside the cube searched.
        if (best != 0 && std::sqrt(bestSq) <= extent) {
            return best;
        }
        // The cube now covers the entire mesh, so another round could find nothing new.
        if (extent >= reach) {
            return best;
        }
        // The slight enlargement keeps rounding from leaving the cube smaller than the distance it
        // has to cover.
        extent = best != 0 ? std::sqrt(bestSq) * 1.001f + 1e-4f : std::min(extent * 4.0f, reach);
    }
}

NavMesh::NavMesh() : _impl(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

bool NavMesh::Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                    std::string* error) {
    // Clearing first means that every failure below leaves an empty mesh and that agents notice
    // the change even then.
    Clear();
    _settings = settings;
    unsigned char* data = nullptr;
    int size = 0;
    std::string reason;
    Bounds bounds;
    if (!BuildNavMeshData(geometry, settings, data, size, bounds, reason)) {
        if (error) {
            *error = reason;
        }
        return false;
    }
    Impl& impl = *_impl;
    impl.mesh = dtAllocNavMesh();
    if (impl.mesh == nullptr || dtStatusFailed(impl.mesh->init(data, size, DT_TILE_FREE_DATA))) {
        // The mesh takes ownership of the data only when init succeeds, so after a failure it must
        // be freed here. Past this block, releasing the mesh frees it as well, and a second dtFree
        // would be a double free.
        dtFree(data);
        impl.Release();
        if (error) {
            *error = "cannot load the navigation data";
        }
        return false;
    }
    impl.query = dtAllocNavMeshQuery();
    if (impl.query == nullptr || dtStatusFailed(impl.query->init(impl.mesh, Impl::MaxNodes))) {
        impl.Release();
        if (error) {
            *error = "cannot create the navigation query";
        }
        return false;
    }
    // Set only once everything has been created; after a failure the cleared bounds remain.
    _bounds = bounds;
    return true;
}

void NavMesh::Clear() {
    // Empties the Impl but keeps the object itself, so references obtained from Internals() stay
    // valid across rebuilds.
    _impl->Release();
    _bounds = {};
    ++_version;
}

bool NavMesh::IsBuilt() const {
    // The query is created last and released together with the mesh, so checking it covers both.
    return _impl->query != nullptr;
}

int NavMesh::PolygonCount() const {
    const dtNavMesh* mesh = _impl->mesh;
    if (mesh == nullptr) {
        return 0;
    }
    int count = 0;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        // getMaxTiles counts slots, and an unused slot has no header.
        if (tile != nullptr && tile->header != nullptr) {
            count += tile->header->polyCount;
        }
    }
    return count;
}

std::optional<Vec3> NavMesh::FindNearestPoint(Vec3 point) const {
    Vec3 nearest;
    if (_impl->Nearest(point, nearest, _bounds) == 0) {
        return std::nullopt;
    }
    return nearest;
}

std::optional<Vec3> NavMesh::SamplePosition(Vec3 point, float maxDistance) const {
    std::optional<Vec3> nearest = FindNearestPoint(point);
    // The limit is inclusive and filters the result of a full search; a small `maxDistance` does
    // not make the call cheaper.
    if (nearest && Vec3::Distance(*nearest, point) <= maxDistance) {
        return nearest;
    }
    return std::nullopt;
}

bool NavMesh::IsOnMesh(Vec3 point, float tolerance) const {
    return SamplePosition(point, tolerance).has_value();
}

bool NavMesh::CalculatePath(Vec3 from, Vec3 to, NavMeshPath& path) const {
    // Emptied before anything can fail, so a caller never sees corners from an earlier path.
    path.Clear();
    Impl& impl = *_impl;
    Vec3 start, end;
    dtPolyRef startRef = impl.Nearest(from, start, _bounds);
    dtPolyRef endRef = startRef ? impl.Nearest(to, end, _bounds) : 0;
    if (startRef == 0 || endRef == 0) {
        return false;
    }
    const float s[3] = {start.x, start.y, start.z};
    float e[3] = {end.x, end.y, end.z};
    int count = 0;
    impl.query->findPath(startRef, endRef, s, e, &impl.filter, impl.path.data(), &count,
                         Impl::MaxPath);
    if (count == 0) {
        return false;
    }
    // As long as the last polygon is not the goal's, the path is partial and its end moves to the
    // point on that polygon closest to the goal.
    bool complete = impl.path[static_cast<size_t>(count - 1)] == endRef;
    if (!complete) {
        float target[3];
        impl.query->closestPointOnPoly(impl.path[static_cast<size_t>(count - 1)], e, target,
                                       nullptr);
        std::copy(target, target + 3, e);
    }
    int corners = 0;
    // Turns the chain of polygons into corner points, three floats each, which are copied out of
    // the shared buffer below.
    impl.query->findStraightPath(s, e, impl.path.data(), count, impl.straight.data(), nullptr,
                                 nullptr, &corners, Impl::MaxPath);
    path.corners.reserve(static_cast<size_t>(corners));
    for (int i = 0; i < corners; ++i) {
        const float* c = &impl.straight[static_cast<size_t>(i) * 3];
        path.corners.push_back({c[0], c[1], c[2]});
    }
    path.status = complete ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
    return true;
}

void NavMesh::CollectEdges(std::vector<std::pair<Vec3, Vec3>>& out) const {
    const dtNavMesh* mesh = _impl->mesh;
    if (!mesh) {
        return;
    }
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh->getTile(t);
        if (!tile || !tile->header) {
            continue;
        }
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) {
                continue;
            }
            for (int v = 0; v < poly.vertCount; ++v) {
                const float* a = &tile->verts[poly.verts[v] * 3];
                // The modulo closes the outline: in a quad, the last edge runs from vertex 3 back
                // to 0. An edge shared by two polygons is emitted once for each.
                const float* b = &tile->verts[poly.verts[(v + 1) % poly.vertCount] * 3];
                out.emplace_back(Vec3{a[0], a[1], a[2]}, Vec3{b[0], b[1], b[2]});
            }
        }
    }
}

}  // namespace Engine
