/*
 * Turns triangles into the data block of a Detour navigation mesh by way of Recast, over a single
 * voxel grid. BuildNavMeshData checks the input, converts the settings to cells, voxelizes the
 * triangles, narrows down the walkable floor, then goes on to regions, contours, polygons and
 * height detail. Each stage reads what earlier ones made, so their order is fixed. A failing stage
 * returns false at once with its reason in error, and the owning pointers free what was built.
 */
#include "engine/navigation/DetourMesh.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace Engine {

namespace {

// Keeps Recast's own complaints for the error message.
class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string lastError;

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR) {
            lastError.assign(message, static_cast<size_t>(length));
        }
    }
};

// Recast objects must go back through their own free functions; the overloads let one deleter
// serve them all, on early returns too.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Always returns false, so that a failing step can report and leave in one statement. With no
// error logged, the message is the step alone.
bool Fail(std::string& error, BuildContext& ctx, const char* step) {
    error = ctx.lastError.empty() ? std::string(step) : std::string(step) + ": " + ctx.lastError;
    return false;
}

}  // namespace

// Tells before any allocation whether the voxel grid would be too large; nullopt means no
// objection. A flat 10 x 10 m floor with the default settings takes 61 x 61 = 3721 columns and 21
// layers.
std::optional<std::string> NavMesh::SizeProblem(const NavMeshGeometry& geometry,
                                                const NavMeshBuildSettings& s) {
    const std::vector<float>& verts = geometry.Vertices();
    if (verts.empty() || !(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f)) {
        return std::nullopt;  // reported by the build itself
    }
    // Doubles, because the cell count of a huge surface would overflow an int before it could be
    // compared.
    double lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        lo[k] = std::numeric_limits<double>::infinity();
        hi[k] = -lo[k];
    }
    for (size_t i = 0; i < verts.size(); ++i) {
        double v = verts[i];
        lo[i % 3] = std::min(lo[i % 3], v);
        hi[i % 3] = std::max(hi[i % 3], v);
    }
    double width = hi[0] - lo[0], tall = hi[1] - lo[1], depth = hi[2] - lo[2];
    if (!std::isfinite(width) || !std::isfinite(tall) || !std::isfinite(depth)) {
        return std::string("its surface has no finite size");
    }
    double columns = (std::ceil(width / s.cellSize) + 1) * (std::ceil(depth / s.cellSize) + 1);
    double layers = std::ceil((tall + s.agentHeight) / s.cellHeight) + 1;
    if (columns > MaxCells || layers > RC_SPAN_MAX_HEIGHT) {
        return fmt::format(
            "its surface of {:.6g} x {:.6g} x {:.6g} m would take {:.6g} x {:.6g} cells of "
            "{:.3g} x {:.3g} m, more than {:.0f} x {}",
            width, tall, depth, columns, layers, s.cellSize, s.cellHeight, MaxCells,
            RC_SPAN_MAX_HEIGHT);
    }
    return std::nullopt;
}

bool BuildNavMeshData(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s,
                      unsigned char*& data, int& size, Bounds& bounds, std::string& error) {
    // Cleared first, so that a failure leaves the caller with null and zero. On success the caller
    // owns the block, which Detour allocated with dtAlloc.
    data = nullptr;
    size = 0;
    if (geometry.Empty()) {
        error = "no geometry";
        return false;
    }
    // The negated comparisons also refuse NaN. This must come before SizeProblem, which lets bad
    // cell sizes pass.
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentHeight > 0.0f) ||
        s.agentRadius < 0.0f || s.agentMaxClimb < 0.0f) {
        error = "cell sizes and agent height must be positive";
        return false;
    }
    if (std::optional<std::string> problem = NavMesh::SizeProblem(geometry, s)) {
        error = *problem;
        return false;
    }
    BuildContext ctx;

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, to err on the side of too little room. The
    // defaults give 20, 3 and 4 cells.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    // Counted in cells, so the floor area it stands for shrinks with the voxel: about 11 m² at the
    // default size.
    cfg.mergeRegionArea = 400;
    // Detour accepts at most 6 vertices per polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;

    const std::vector<float>& verts = geometry.Vertices();
    const std::vector<int>& tris = geometry.Indices();
    const int nv = static_cast<int>(verts.size() / 3);
    const int nt = geometry.TriangleCount();
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    // Recast rounds surfaces up to the next cell boundary; with the grid aligned to whole cell
    // heights, floors at round heights (y = 0) come out where they are instead of a cell above.
    cfg.bmin[1] = std::floor(cfg.bmin[1] / cfg.ch) * cfg.ch + 0.01f * cfg.ch;
    // Room above the highest floor for the agent to stand in.
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        return Fail(error, ctx, "cannot create the height field");
    }
    // Floor triangles flat enough are walkable; obstacles never are.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), RC_NULL_AREA);
    // Sets only the triangles whose upward normal passes the slope test and leaves the rest as
    // they were, hence the null fill before it and the obstacle pass after it.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt,
                            areas.data());
    const std::vector<std::uint8_t>& walkable = geometry.Walkable();
    for (int i = 0; i < nt; ++i) {
        if (!walkable[static_cast<size_t>(i)]) {
            areas[static_cast<size_t>(i)] = RC_NULL_AREA;
        }
    }
    if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *solid,
                              cfg.walkableClimb)) {
        return Fail(error, ctx, "cannot rasterize the geometry");
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    // Takes walkability from spans beside a drop of more than walkableClimb; the next call takes
    // it from spans with fewer than walkableHeight cells free above them.
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return Fail(error, ctx, "cannot build the compact height field");
    }
    // The compact field holds its own copy of the spans, so this memory can go early.
    solid.reset();
    // Pulls the floor back from walls and edges by the agent's radius, so that paths can treat the
    // agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        return Fail(error, ctx, "cannot erode the walkable area");
    }
    // Regions grow from the distance field, so it comes first. The 0 is the border width, which
    // only tiled meshes need.
    if (!rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return Fail(error, ctx, "cannot build regions");
    }
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return Fail(error, ctx, "cannot build contours");
    }
    // An empty contour set counts as success to Recast, so it is caught here.
    if (contours->nconts == 0) {
        error = "no walkable surface";
        return false;
    }
    RecastPtr<rcPolyMesh> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) {
        return Fail(error, ctx, "cannot build polygons");
    }
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail)) {
        return Fail(error, ctx, "cannot build the detail mesh");
    }
    if (poly->npolys == 0) {
        error = "no walkable surface";
        return false;
    }
    // Every walkable polygon passes the default query filter.
    for (int i = 0; i < poly->npolys; ++i) {
        // Detour's default filter wants at least one flag bit set, so 0 shuts a polygon out and 1
        // is enough to let it in.
        poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? 1 : 0;
    }

    // Detour copies these arrays into its own block, so the Recast objects may be freed on return.
    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Metres here, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "cannot create the navigation data";
        return false;
    }
    Vec3 lo{poly->bmin[0], poly->bmin[1], poly->bmin[2]};
    Vec3 hi{poly->bmax[0], poly->bmax[1], poly->bmax[2]};
    // Centre and half size of the voxel box, not of the polygons: it reaches above the floor by at
    // least the agent's height.
    bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    return true;
}

}  // namespace Engine
