/*
 * Gathers still colliders as boxes, builds the shared navigation mesh from them and takes it away
 * again. BuildNavMesh collects the triangles, has their size checked, then builds; whether that
 * works or not, it notes the version the mesh then has. All surfaces share one mesh, so OnDisable
 * compares versions to tell its own build from a later one.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/Physics.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace Engine {

NavMesh& NavMeshSurface::Mesh() const {
    return Navigation::Instance().Mesh();
}

// Settings not copied here, such as cellHeight, keep the defaults of NavMeshBuildSettings.
NavMeshBuildSettings NavMeshSurface::Settings() const {
    NavMeshBuildSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentMaxClimb = agentMaxClimb;
    s.agentMaxSlope = agentMaxSlope;
    s.cellSize = voxelSize;
    s.minRegionArea = minRegionArea;
    return s;
}

void NavMeshSurface::CollectGeometry(NavMeshGeometry& geometry) const {
    geometry.Clear();
    CollisionMatrix::RegisterBuiltInLayers();
    LayerMask collect = AllLayers, obstacles = 0;
    try {
        if (!layers.empty()) {
            collect = MaskOfLayers(layers);
        }
        obstacles = MaskOfLayers(obstacleLayers);
    } catch (const std::exception& error) {
        // Thrown again with the object's name, since the layer error alone would not show which
        // surface holds the bad list.
        throw std::invalid_argument(
            fmt::format("NavMeshSurface on \"{}\": {}", GetSceneObject().Name(), error.what()));
    }
    // Without a physics service there are no colliders to take, and the geometry stays empty.
    Physics* physics = Runtime::Instance().FindService<Physics>();
    if (physics == nullptr) {
        return;
    }
    for (const Collider* c : physics->Colliders()) {
        const SceneObject& object = c->GetSceneObject();
        // Destroyed this frame: flagged now, gone at the frame's end.
        if (!c->IsActiveAndEnabled() || object.IsDestroyed() || c->IsTrigger() ||
            c->AttachedRigidbody() != nullptr) {
            continue;
        }
        LayerMask bit = LayerBit(object.Layer());
        // When layers is set, an obstacle layer must be listed there too, or its colliders are
        // skipped here and block nothing.
        if ((collect & bit) == 0) {
            continue;
        }
        bool walkable = (obstacles & bit) == 0;
        const Transform& t = c->GetTransform();
        CollisionShape s = c->WorldShape();
        Quat rotation = t.Rotation();
        // WorldShape has already applied the scale, so only rotation and position are left.
        Vec3 center = t.Position() + rotation * s.center;
        // Round shapes are taken as their boxes: they stand on floors and block the way.
        switch (s.kind) {
            case CollisionShape::Kind::Box:
                geometry.AddBox(center, rotation, s.size, walkable);
                break;
            case CollisionShape::Kind::Sphere:
                geometry.AddBox(center, rotation, Vec3::One() * (2.0f * s.radius), walkable);
                break;
            case CollisionShape::Kind::Capsule:
                // The box is at least as tall as it is wide: radius 0.5 and height 0.6 make 1 x 1
                // x 1.
                geometry.AddBox(
                    center, rotation,
                    {2.0f * s.radius, std::max(s.height, 2.0f * s.radius), 2.0f * s.radius},
                    walkable);
                break;
        }
    }
}

bool NavMeshSurface::BuildNavMesh() {
    CollectGeometry(_geometry);
    std::string error;
    NavMesh& mesh = Mesh();
    if (std::optional<std::string> problem = NavMesh::SizeProblem(_geometry, Settings())) {
        // Content asked for the impossible: said once, loudly; the game goes on without a mesh.
        mesh.Clear();
        _built = false;
        _builtVersion = mesh.Version();
        Log::Error("Navigation mesh of \"{}\" not built: {}", GetSceneObject().Name(), *problem);
        return false;
    }
    _built = mesh.Build(_geometry, Settings(), &error);
    _builtVersion = mesh.Version();
    if (!_built) {
        Log::Warning("Navigation mesh of \"{}\" not built: {}", GetSceneObject().Name(), error);
    }
    return _built;
}

// Empties the shared mesh even if another surface built it; OnDisable checks for that before
// calling.
void NavMeshSurface::RemoveData() {
    Mesh().Clear();
    _built = false;
}

void NavMeshSurface::OnEnable() {
    if (buildOnEnable) {
        BuildNavMesh();
    }
}

void NavMeshSurface::OnDisable() {
    // The mesh goes with the surface that built it, unless another build replaced it since.
    if (_built && Mesh().Version() == _builtVersion) {
        RemoveData();
    }
}

}  // namespace Engine
