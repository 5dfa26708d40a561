/*
 * Routes pointer events to a list of sticks, using the pointer id as the index, and ties each
 * stick to the display at the same index. At does the range check for all the handlers, so an id
 * without a stick changes nothing.
 */
#include "src/input/MultiJoystick.h"

#include <algorithm>

#include "src/input/UIJoystick.h"

namespace Rollshot::Input {

void MultiJoystick::DeclareFields(Engine::FieldTable<MultiJoystick>& f) {
    f.Field("_editorMouseToJoystickIndex", &MultiJoystick::_editorMouseToJoystickIndex);
    f.Field("_joysticks", &MultiJoystick::_joysticks);
    f.Field("_uiJoysticks", &MultiJoystick::_uiJoysticks);
}

VirtualJoystick* MultiJoystick::At(int index) {
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    return &_joysticks[static_cast<size_t>(index)];
}

void MultiJoystick::OnCreate() {
    // The shorter list sets the number of pairs, and a null display leaves its stick working
    // unseen. Setup keeps the stick's address, so _joysticks must not grow or shrink afterwards.
    size_t n = std::min(_joysticks.size(), _uiJoysticks.size());
    for (size_t i = 0; i < n; ++i) {
        if (_uiJoysticks[i]) {
            _uiJoysticks[i]->Setup(_joysticks[i]);
        }
    }
}

void MultiJoystick::Update() {
    for (VirtualJoystick& joystick : _joysticks) {
        joystick.Update();
    }
}

void MultiJoystick::OnPointerDown(Engine::UI::PointerEventData& eventData) {
    if (VirtualJoystick* joystick = At(eventData.pointerId)) {
        joystick->StartInput(eventData.position);
    }
    // The event is marked used even when no stick matched the pointer.
    eventData.Use();
}

void MultiJoystick::OnDrag(Engine::UI::PointerEventData& eventData) {
    if (VirtualJoystick* joystick = At(eventData.pointerId)) {
        joystick->InputChanged(eventData.position);
    }
    eventData.Use();
}

void MultiJoystick::OnPointerUp(Engine::UI::PointerEventData& eventData) {
    if (VirtualJoystick* joystick = At(eventData.pointerId)) {
        joystick->InputReleased();
    }
    eventData.Use();
}

void MultiJoystick::OnInitializePotentialDrag(Engine::UI::PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

}  // namespace Rollshot::Input
