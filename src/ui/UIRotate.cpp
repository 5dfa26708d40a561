/*
 * Rotates interface vertices in place around the rectangle's pivot or centre. Offsets are divided
 * by the rectangle's size before the turn and multiplied by it afterwards, which stretches a
 * quarter turn to the rectangle's proportions.
 */
#include "src/ui/UIRotate.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Rollshot::UI {

void UIRotate::DeclareFields(Engine::FieldTable<UIRotate>& f) {
    f.Field("_rotation", &UIRotate::_rotation);
    f.Field("_usePivot", &UIRotate::_usePivot);
}

void UIRotate::OnCreate() {
    _graphic = GetComponent<Engine::UI::Graphic>();
}

void UIRotate::ModifyMesh(std::vector<Engine::UI::UiVertex>& vertices) {
    auto* rectTransform = GetComponent<Engine::UI::RectTransform>();
    if (!rectTransform) {
        return;
    }
    // The enum values are degrees; the minus sign makes positive ones clockwise.
    Engine::Quat q = Engine::Quat::AngleAxis(-static_cast<float>(_rotation), Engine::Vec3{0, 0, 1});
    Engine::UI::Rect rect = rectTransform->GetRect();
    Engine::Vec2 pivot = rectTransform->pivot;
    Engine::Vec2 c = _usePivot ? Engine::Vec2{rect.xMin() + pivot.x * rect.width,
                                              rect.yMin() + pivot.y * rect.height}
                               : rect.Center();
    for (Engine::UI::UiVertex& v : vertices) {
        // In a 200 by 100 rectangle centred on 0, the corner (100, 50) gives (0.5, 0.5); Ninety
        // turns that to (0.5, -0.5), which scales back to the corner (100, -50).
        Engine::Vec3 n{(v.position.x - c.x) / rect.width, (v.position.y - c.y) / rect.height, 0};
        Engine::Vec3 r = q * n;
        v.position = {c.x + r.x * rect.width, c.y + r.y * rect.height};
    }
}

void UIRotate::ModifyMesh(Engine::Mesh& /*mesh*/) {}

}  // namespace Rollshot::UI
