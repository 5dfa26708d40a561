#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace Engine {

// Reaches the last joint of a chain toward a target by moving the joints back and forth along
// the chain (forward and backward reaching), keeping each bone's length; each joint is then
// turned so that its forward axis points at the next one. Disabling the component leaves the
// chain where its animation puts it, which is how a hand lets go of a weapon during a roll.
class FabrikSolver : public Component {
public:
    std::vector<SceneObject*> joints;  // root first; at least two
    SceneObject* target = nullptr;
    int iterations = 8;
    float tolerance = 0.001f;

    static void DeclareFields(FieldTable<FabrikSolver>& f);

    // Solves once now (the after-update callback does it every frame while enabled).
    void Solve();
    void LateUpdate() override { Solve(); }

private:
    std::vector<Vec3> _points;
    std::vector<float> _lengths;
};

}  // namespace Engine
