#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/EventHandlers.h"
#include "src/input/VirtualJoystick.h"

namespace Rollshot::Input {

class UIJoystick;

// A screen area that feeds several sticks, one per touch: the touch with id i drives stick i.
// Pointers without a stick (the mouse has negative ids) are ignored.
class MultiJoystick : public Engine::Component,
                      public Engine::UI::IPointerDownHandler,
                      public Engine::UI::IDragHandler,
                      public Engine::UI::IPointerUpHandler,
                      public Engine::UI::IInitializePotentialDragHandler {
public:
    static void DeclareFields(Engine::FieldTable<MultiJoystick>& f);

    // The stick at `index`, or null when there is none.
    IJoystick* operator[](int index) { return At(index); }
    VirtualJoystick* At(int index);
    int Count() const { return static_cast<int>(_joysticks.size()); }
    // For set-up in code, before the object is created.
    std::vector<VirtualJoystick>& Joysticks() { return _joysticks; }
    std::vector<Rollshot::Input::UIJoystick*>& UIJoysticks() { return _uiJoysticks; }

    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnDrag(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;
    void OnInitializePotentialDrag(Engine::UI::PointerEventData& eventData) override;

    void OnCreate() override;
    void Update() override;

private:
    int _editorMouseToJoystickIndex = 0;  // an editor-only mouse mapping; no effect on devices
    std::vector<VirtualJoystick> _joysticks;
    std::vector<Rollshot::Input::UIJoystick*> _uiJoysticks;
};

}  // namespace Rollshot::Input
