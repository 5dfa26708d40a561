/*
 * Copies the joints' world positions into scratch arrays, solves the chain there, and writes
 * positions and rotations back at the end. Bone lengths are measured afresh on each call, so the
 * chain keeps the lengths it has at that moment.
 */
#include "engine/render/FabrikSolver.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Engine {

void FabrikSolver::DeclareFields(FieldTable<FabrikSolver>& f) {
    f.Field("joints", &FabrikSolver::joints);
    f.Field("target", &FabrikSolver::target);
    f.Field("iterations", &FabrikSolver::iterations);
    f.Field("tolerance", &FabrikSolver::tolerance);
}

void FabrikSolver::Solve() {
    const size_t n = joints.size();
    if (n < 2 || !target) {
        return;
    }
    _points.resize(n);
    _lengths.resize(n - 1);
    float total = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!joints[i]) {
            // A null joint ends the solve before any transform has been touched.
            return;
        }
        _points[i] = joints[i]->GetTransform().Position();
        if (i > 0) {
            _lengths[i - 1] = Vec3::Distance(_points[i - 1], _points[i]);
            total += _lengths[i - 1];
        }
    }
    const Vec3 root = _points[0];
    const Vec3 goal = target->GetTransform().Position();

    if (Vec3::Distance(root, goal) >= total) {
        // Out of reach: the chain stretches straight toward the target.
        Vec3 dir = (goal - root).Normalized();
        for (size_t i = 1; i < n; ++i) {
            _points[i] = _points[i - 1] + dir * _lengths[i - 1];
        }
    } else {
        for (int it = 0; it < iterations; ++it) {
            if (Vec3::Distance(_points[n - 1], goal) <= tolerance) {
                break;
            }
            // The backward pass puts the tip on the goal and restores each length toward the root;
            // with four joints it visits 2, 1, 0.
            _points[n - 1] = goal;
            for (size_t i = n - 1; i-- > 0;) {
                Vec3 dir = (_points[i] - _points[i + 1]).Normalized();
                _points[i] = _points[i + 1] + dir * _lengths[i];
            }
            // That pass drags the root away, so it is pinned again and the lengths are rebuilt
            // outward.
            _points[0] = root;
            for (size_t i = 1; i < n; ++i) {
                Vec3 dir = (_points[i] - _points[i - 1]).Normalized();
                _points[i] = _points[i - 1] + dir * _lengths[i - 1];
            }
        }
    }

    // Writing root first means that if a joint is parented to an earlier one, its own position is
    // set after the parent has moved. The last joint keeps its rotation, having no next joint to
    // face.
    for (size_t i = 0; i < n; ++i) {
        Transform& t = joints[i]->GetTransform();
        if (i + 1 < n) {
            Vec3 along = _points[i + 1] - _points[i];
            if (along.SqrMagnitude() > 1e-10f) {
                t.SetRotation(Quat::LookRotation(along.Normalized(), t.Up()));
            }
        }
        t.SetPosition(_points[i]);
    }
}

}  // namespace Engine
