/*
 * Mirrors interface vertices in place: each position becomes a fraction of the rectangle, is
 * flipped on the chosen axes and is turned back into a position. Without a RectTransform the
 * vertices stay as they are.
 */
#include "src/ui/UIFlip.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Rollshot::UI {

void UIFlip::DeclareFields(Engine::FieldTable<UIFlip>& f) {
    f.Field("_flipX", &UIFlip::_flipX);
    f.Field("_flipY", &UIFlip::_flipY);
}

void UIFlip::OnCreate() {
    _graphic = GetComponent<Engine::UI::Graphic>();
}

void UIFlip::ModifyMesh(std::vector<Engine::UI::UiVertex>& vertices) {
    auto* rectTransform = GetComponent<Engine::UI::RectTransform>();
    if (!rectTransform) {
        return;
    }
    Engine::UI::Rect rect = rectTransform->GetRect();
    for (Engine::UI::UiVertex& v : vertices) {
        // With xMin -50 and width 100, x = -30 gives u = 0.2; flipped it is 0.8, so x becomes 30.
        float u = (v.position.x - rect.xMin()) / rect.width;
        float w = (v.position.y - rect.yMin()) / rect.height;
        if (_flipX) {
            u = 1 - u;
        }
        if (_flipY) {
            w = 1 - w;
        }
        v.position = {rect.xMin() + u * rect.width, rect.yMin() + w * rect.height};
    }
}

void UIFlip::ModifyMesh(Engine::Mesh& /*mesh*/) {}

}  // namespace Rollshot::UI
