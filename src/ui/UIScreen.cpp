/*
 * Switches a screen between open and closed by activating its object, then tells the event
 * listeners and last the screen's own hook. The object's active flag decides whether a call is a
 * repeat; _isOpened only reports the state.
 */
#include "src/ui/UIScreen.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeKey.h"
#include "src/ui/UIScreenAnimation.h"

namespace Rollshot::UI {

std::string UIScreen<void>::ClassName() const {
    return Engine::TypeKey::OfObject(*this).FullName();
}

void UIScreen<void>::Open() {
    Engine::SceneObject& object = GetSceneObject();
    if (object.ActiveSelf()) {
        Engine::Log::Warning("UIScreen {} already opened", ClassName());
        return;
    }
    object.SetActive(true);
    // Set before the event, so listeners and OnOpened() already see the screen as open.
    _isOpened = true;
    OnOpenEvent.Raise(*this);
    OnOpened();
}

void UIScreen<void>::Close() {
    Engine::SceneObject& object = GetSceneObject();
    if (!object.ActiveSelf()) {
        Engine::Log::Warning("UIScreen {} already closed", ClassName());
        return;
    }
    object.SetActive(false);
    _isOpened = false;
    OnCloseEvent.Raise(*this);
    OnClosed();
}

void UIScreen<void>::CloseAnimated() {
    if (auto* animation = GetComponent<UIScreenAnimation>();
        animation && animation->IsActiveAndEnabled()) {
        // The screen stays active and counts as open until the clip has ended and this callback
        // runs.
        animation->PlayCloseThen([this] { Close(); });
        return;
    }
    Close();
}

}  // namespace Rollshot::UI
