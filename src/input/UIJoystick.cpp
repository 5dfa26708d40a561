#include "src/input/UIJoystick.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Rollshot::Input {

using Engine::UI::RectTransform;

void UIJoystick::DeclareFields(Engine::FieldTable<UIJoystick>& f) {
    f.Field("_stickRoot", &UIJoystick::_stickRoot);
}

void UIJoystick::Setup(IJoystick& joystick) {
    if (RectTransform* rect = GetComponent<RectTransform>()) {
        rect->GetRect();  // lay out first, so a Transform moved by hand counts
        _initialPosition = rect->anchoredPosition;
    }
    _joystick = &joystick;
    _started = joystick.OnInputStarted().Subscribe([this](Engine::Vec2 p) { InputStarted(p); });
    _released = joystick.OnInputReleased().Subscribe([this] { InputReleased(); });
}

void UIJoystick::InputStarted(Engine::Vec2 position) {
    RectTransform* rect = GetComponent<RectTransform>();
    Engine::SceneObject* parent = GetSceneObject().Parent();
    RectTransform* parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (!rect || !parentRect) {
        return;
    }
    Engine::UI::Canvas* canvas = parentRect->RootCanvas();
    Engine::Vec2 local;
    if (Engine::UI::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *parentRect, position, canvas ? canvas->EventCamera() : nullptr, local)) {
        // The base's pivot goes under the finger whatever its anchors are.
        rect->SetLocalPoint(local);
    }
}

void UIJoystick::InputReleased() {
    if (RectTransform* rect = GetComponent<RectTransform>()) {
        rect->anchoredPosition = _initialPosition;
    }
}

void UIJoystick::LateUpdate() {
    if (_stickRoot && _joystick) {
        // The pixel offset is used as a layout offset as it is.
        _stickRoot->anchoredPosition = _joystick->RawPosition();
    }
}

void UIJoystick::OnDestroy() {
    if (_joystick) {
        _started.Reset();
        _released.Reset();
    }
}

}  // namespace Rollshot::Input
