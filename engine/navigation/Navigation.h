#pragma once

#include "engine/core/Math.h"
#include "engine/navigation/NavMesh.h"

#include <optional>

namespace Engine {

// The navigation of the running engine (a Runtime service): the one navigation mesh that surfaces
// build and agents walk on. Navigation::Instance() reaches it.
class Navigation {
public:
    static Navigation& Instance();

    NavMesh& Mesh() { return _mesh; }
    const NavMesh& Mesh() const { return _mesh; }

    // The nearest point of the mesh to `point`, with no distance limit and over every area.
    std::optional<Vec3> FindNearestPoint(Vec3 point) const { return _mesh.FindNearestPoint(point); }

private:
    NavMesh _mesh;
};

// Makes the navigation components known to content by their type names.
void RegisterNavigationComponents();

}  // namespace Engine
