#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/Mesh.h"

namespace Engine {

// Draws a mesh at its object's transform with its own material.
//
// The material is the renderer's own instance: changing it (SetColor("_EmissionColor", ...))
// changes this renderer only. When `sharedMaterial` is set, the instance starts as a copy of it
// at creation.
class MeshRenderer : public Component {
public:
    PrimitiveType mesh = PrimitiveType::Box;
    Material material;
    const MaterialAsset* sharedMaterial = nullptr;

    static void DeclareFields(FieldTable<MeshRenderer>& f);

    Material& GetMaterial() { return material; }
    const Material& GetMaterial() const { return material; }
    void SetMaterial(const Material& m) { material = m; }

    // The drawn mesh: one set in code, else the primitive. A mesh set in code is not copied by
    // Instantiate.
    const Mesh& GetMesh() const { return _customMesh ? *_customMesh : Mesh::Primitive(mesh); }
    void SetMesh(std::shared_ptr<const Mesh> custom) { _customMesh = std::move(custom); }
    void SetMesh(PrimitiveType primitive) {
        mesh = primitive;
        _customMesh.reset();
    }

    Matrix4x4 LocalToWorldMatrix() const;
    // The mesh's bounds carried into the world (the box around the turned box).
    Bounds WorldBounds() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<const Mesh> _customMesh;
};

}  // namespace Engine
