/*
 * Keeps a renderer registered with the RenderWorld while it is enabled, and derives its world
 * bounds from the same matrix that places its mesh.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/RenderWorld.h"

namespace Engine {

void MeshRenderer::DeclareFields(FieldTable<MeshRenderer>& f) {
    f.Field("mesh", &MeshRenderer::mesh);
    f.Field("material", &MeshRenderer::material);
    f.Field("sharedMaterial", &MeshRenderer::sharedMaterial);
}

void MeshRenderer::OnCreate() {
    if (sharedMaterial) {
        // The cast selects the Material part of the asset, which is copied over any material set
        // in the fields.
        material = static_cast<const Material&>(*sharedMaterial);
    }
}

void MeshRenderer::OnEnable() {
    RenderWorld::Instance().Add(*this);
}

void MeshRenderer::OnDisable() {
    RenderWorld::Instance().Remove(*this);
}

Matrix4x4 MeshRenderer::LocalToWorldMatrix() const {
    const Transform& t = GetTransform();
    return Matrix4x4::TRS(t.Position(), t.Rotation(), t.LossyScale());
}

Bounds MeshRenderer::WorldBounds() const {
    Matrix4x4 m = LocalToWorldMatrix();
    const Bounds& local = GetMesh().GetBounds();
    Vec3 center = m.MultiplyPoint3x4(local.center);
    Vec3 e = local.extents;
    Vec3 extents;
    // Absolute values add up the reach of the three turned half axes. A unit box turned 45 degrees
    // about Y reaches 0.707 * 0.5 + 0.707 * 0.5 = 0.707 along X.
    for (int row = 0; row < 3; ++row) {
        float v = std::fabs(m.At(row, 0)) * e.x + std::fabs(m.At(row, 1)) * e.y +
                  std::fabs(m.At(row, 2)) * e.z;
        (row == 0 ? extents.x : row == 1 ? extents.y : extents.z) = v;
    }
    return {center, extents};
}

}  // namespace Engine
