#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {
class Mesh;
}

namespace Engine::UI {

class RectTransform;

// A component that rewrites the mesh of the graphic on its object before it is drawn (rotating
// or mirroring it inside its rectangle, for example). Positions are in the graphic's own space.
// The graphic calls ModifyMesh with its vertex list each time it rebuilds its mesh; the variant
// that is handed a finished mesh is there for modifiers of meshes built elsewhere.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(std::vector<UiVertex>& vertices) = 0;
    virtual void ModifyMesh(Mesh& /*mesh*/) {}
};

// Something visible in a canvas, filling its object's rectangle (a RectTransform on the same
// object; without one it draws nothing and is never hit). A raycast target receives pointer
// events for its object.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    static void DeclareFields(FieldTable<Graphic>& f);

    RectTransform* GetRectTransform() const;

    // A multiplier over `color` for transitions (a pressed button's tint); white by default.
    Color Tint() const { return _tint; }
    void SetTint(Color tint) {
        if (!(tint == _tint)) {
            _tint = tint;
            SetVerticesDirty();
        }
    }
    // `color` times the tint.
    Color DrawColor() const;

    // Marks the mesh or the material as changed. Meshes are rebuilt every frame, so these only
    // count changes (Version()); graphics that draw nothing ignore them.
    virtual void SetVerticesDirty() { ++_version; }
    virtual void SetMaterialDirty() { ++_version; }
    uint64_t Version() const { return _version; }

    // Builds the mesh in its own space: quads of four vertices, as the draw list keeps them.
    // The default is one quad over the rectangle.
    virtual void PopulateMesh(const Rect& rect, std::vector<UiVertex>& vertices) const;
    // The sprite drawn over the mesh (none: a plain colour).
    virtual std::string_view SpriteName() const { return {}; }
    // Adds what this graphic shows this frame: its mesh after the object's mesh modifiers.
    virtual void AddTo(UiDrawList& list, const Affine2& toScreen, const Rect& rect);
    // Whether a point of its rectangle (own space) counts as a hit.
    virtual bool IsRaycastLocationValid(Vec2 /*localPoint*/) const { return true; }

private:
    Color _tint = Color::White();
    uint64_t _version = 0;
};

// Appends one quad over `rect` with uv from `uvMin` to `uvMax`.
void AddQuad(std::vector<UiVertex>& vertices, const Rect& rect, Color color, Vec2 uvMin = {0, 0},
             Vec2 uvMax = {1, 1});

}  // namespace Engine::UI
