#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshGeometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class NavMesh;

// Builds the navigation mesh from the colliders of the loaded scenes. It takes the enabled, solid,
// still colliders (those not carried by a rigid body) on `layers` (every layer when empty); the
// ones on `obstacleLayers` only block, the others are floor where they are flat enough. Objects
// destroyed earlier in the frame are left out even though they go only at its end.
class NavMeshSurface : public Component {
public:
    // Collects and builds now; false (with a warning naming the reason) when nothing walkable was
    // found, and the mesh is then empty.
    bool BuildNavMesh();
    // Empties the mesh.
    void RemoveData();
    // The triangles a build would use now.
    void CollectGeometry(NavMeshGeometry& geometry) const;

    NavMesh& Mesh() const;
    NavMeshBuildSettings Settings() const;

    static void DeclareFields(FieldTable<NavMeshSurface>& f) {
        f.Field("layers", &NavMeshSurface::layers);
        f.Field("obstacleLayers", &NavMeshSurface::obstacleLayers);
        f.Field("agentRadius", &NavMeshSurface::agentRadius);
        f.Field("agentHeight", &NavMeshSurface::agentHeight);
        f.Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb);
        f.Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope);
        f.Field("voxelSize", &NavMeshSurface::voxelSize);
        f.Field("minRegionArea", &NavMeshSurface::minRegionArea);
        f.Field("buildOnEnable", &NavMeshSurface::buildOnEnable);
    }

    std::vector<std::string> layers;
    std::vector<std::string> obstacleLayers;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float voxelSize = 0.1666667f;
    float minRegionArea = 2.0f;
    bool buildOnEnable = false;

    void OnEnable() override;
    void OnDisable() override;

private:
    NavMeshGeometry _geometry;
    bool _built = false;
    std::uint32_t _builtVersion = 0;
};

}  // namespace Engine
