/*
 * Builds a graphic's vertices and hands them to the draw list in screen pixels. AddTo lets
 * PopulateMesh, which subclasses override, fill the list in the graphic's own space, then runs the
 * object's mesh modifiers, and transforms positions last because modifiers expect untransformed
 * ones.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

void Graphic::DeclareFields(FieldTable<Graphic>& f) {
    f.Field("color", &Graphic::color);
    f.Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

Color Graphic::DrawColor() const {
    // Multiplied per channel, alpha included: 0.8 under a tint of 0.5 draws at 0.4.
    return {color.r * _tint.r, color.g * _tint.g, color.b * _tint.b, color.a * _tint.a};
}

void AddQuad(std::vector<UiVertex>& vertices, const Rect& rect, Color color, Vec2 uvMin,
             Vec2 uvMax) {
    // Corners run lower-left, upper-left, upper-right, lower-right.
    vertices.push_back({{rect.xMin(), rect.yMin()}, {uvMin.x, uvMin.y}, color});
    vertices.push_back({{rect.xMin(), rect.yMax()}, {uvMin.x, uvMax.y}, color});
    vertices.push_back({{rect.xMax(), rect.yMax()}, {uvMax.x, uvMax.y}, color});
    vertices.push_back({{rect.xMax(), rect.yMin()}, {uvMax.x, uvMin.y}, color});
}

void Graphic::PopulateMesh(const Rect& rect, std::vector<UiVertex>& vertices) const {
    AddQuad(vertices, rect, DrawColor());
}

void Graphic::AddTo(UiDrawList& list, const Affine2& toScreen, const Rect& rect) {
    std::vector<UiVertex>& mesh = list.Scratch();
    // The scratch list is reused, so leftovers must go first.
    mesh.clear();
    PopulateMesh(rect, mesh);
    for (const auto& component : GetSceneObject().Components()) {
        if (!component->Enabled() || component->IsDestroyed()) {
            continue;
        }
        if (auto* modifier = dynamic_cast<IMeshModifier*>(component.get())) {
            modifier->ModifyMesh(mesh);
        }
    }
    // An Image filled to 0 ends here.
    if (mesh.empty()) {
        return;
    }
    for (UiVertex& v : mesh) {
        v.position = toScreen.Apply(v.position);
    }
    list.AddMesh(*this, SpriteName(), mesh);
}

}  // namespace Engine::UI
