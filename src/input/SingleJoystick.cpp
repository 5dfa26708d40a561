#include "src/input/SingleJoystick.h"

#include "src/input/UIJoystick.h"

namespace Rollshot::Input {

void SingleJoystick::DeclareFields(Engine::FieldTable<SingleJoystick>& f) {
    f.Field("_joystick", &SingleJoystick::_joystick);
    f.Field("_uiJoystick", &SingleJoystick::_uiJoystick);
}

void SingleJoystick::OnCreate() {
    if (_uiJoystick) {
        _uiJoystick->Setup(_joystick);
    }
}

void SingleJoystick::Update() {
    _joystick.Update();
}

void SingleJoystick::OnDisable() {
    // A finger may still be down (pause, room complete): let go of it quietly, so the hero
    // stops instead of walking on with the last direction, and does not roll. Going away with
    // its scene, there is no one left to tell.
    _pointer.reset();
    if (IsDestroyed()) {
        _joystick.ResetValues();
    } else {
        _joystick.CancelInput();
    }
}

void SingleJoystick::Press(int pointerId, Engine::Vec2 position) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    _pointer = pointerId;
    _joystick.StartInput(position);
}

void SingleJoystick::Drag(int pointerId, Engine::Vec2 position) {
    if (IsActiveAndEnabled() && _pointer == pointerId) {
        _joystick.InputChanged(position);
    }
}

void SingleJoystick::Release(int pointerId, bool canceled) {
    if (!IsActiveAndEnabled() || _pointer != pointerId) {
        return;
    }
    _pointer.reset();
    if (canceled) {
        _joystick.CancelInput();
    } else {
        _joystick.InputReleased();
    }
}

void SingleJoystick::OnPointerDown(Engine::UI::PointerEventData& eventData) {
    Press(eventData.pointerId, eventData.position);
    eventData.Use();
}

void SingleJoystick::OnDrag(Engine::UI::PointerEventData& eventData) {
    Drag(eventData.pointerId, eventData.position);
    eventData.Use();
}

void SingleJoystick::OnPointerUp(Engine::UI::PointerEventData& eventData) {
    Release(eventData.pointerId, eventData.canceled);
    eventData.Use();
}

void SingleJoystick::OnInitializePotentialDrag(Engine::UI::PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

}  // namespace Rollshot::Input
