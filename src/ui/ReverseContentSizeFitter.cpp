#include "src/ui/ReverseContentSizeFitter.h"

#include "engine/core/SceneObject.h"

namespace Rollshot::UI {

bool ReverseContentSizeFitter::_applyingLayout = false;

void ReverseContentSizeFitter::FitParents(Engine::UI::LayoutAxis axis) {
    if (_applyingLayout) {
        return;
    }
    struct Flag {
        Flag() { _applyingLayout = true; }
        ~Flag() { _applyingLayout = false; }
    } flag;
    for (Engine::SceneObject* object = &GetSceneObject();
         Engine::SceneObject* parent = object->Parent(); object = parent) {
        auto* fitter = parent->GetComponent<Engine::UI::ContentSizeFitter>();
        if (!fitter) {
            break;
        }
        if (axis == Engine::UI::LayoutAxis::Horizontal) {
            fitter->SetLayoutHorizontal();
        } else {
            fitter->SetLayoutVertical();
        }
    }
}

void ReverseContentSizeFitter::SetLayoutHorizontal() {
    ContentSizeFitter::SetLayoutHorizontal();
    FitParents(Engine::UI::LayoutAxis::Horizontal);
}

void ReverseContentSizeFitter::SetLayoutVertical() {
    ContentSizeFitter::SetLayoutVertical();
    FitParents(Engine::UI::LayoutAxis::Vertical);
}

}  // namespace Rollshot::UI
