#pragma once

namespace Engine {

// How a navigation mesh is built: the agent it is made for and the resolution of the voxels.
// Lengths in metres, angles in degrees.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;   // highest step an agent walks up
    float agentMaxSlope = 45.0f;  // steepest walkable floor
    float cellSize = 0.1666667f;  // horizontal voxel size; a third of the radius keeps edges true
    float cellHeight = 0.1f;
    float minRegionArea = 2.0f;  // m²: smaller islands of floor are dropped
    float maxEdgeLength = 12.0f;
    float maxSimplificationError = 1.3f;  // in cells
    float detailSampleDistance = 6.0f;    // in cells
    float detailSampleMaxError = 1.0f;    // in cell heights
};

}  // namespace Engine
