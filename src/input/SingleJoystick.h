#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/EventHandlers.h"
#include "src/input/VirtualJoystick.h"

namespace Rollshot::Input {

class UIJoystick;

// A screen area (this object's rectangle, with a raycast target) that feeds one stick from the
// pointers pressed on it. The pointer that pressed last owns the stick: moves and releases of
// other pointers are ignored. Switched off (object or component disabled) while touched, it tells
// its listeners that the stick is back at zero and released, without the before-release event, so
// that nothing keeps walking on and nothing rolls.
class SingleJoystick : public Engine::Component,
                       public Engine::UI::IPointerDownHandler,
                       public Engine::UI::IDragHandler,
                       public Engine::UI::IPointerUpHandler,
                       public Engine::UI::IInitializePotentialDragHandler {
public:
    static void DeclareFields(Engine::FieldTable<SingleJoystick>& f);

    IJoystick& Joystick() { return _joystick; }
    VirtualJoystick& Stick() { return _joystick; }
    Rollshot::Input::UIJoystick* UIJoystick() const { return _uiJoystick; }
    void SetUIJoystick(Rollshot::Input::UIJoystick* display) { _uiJoystick = display; }

    // The pointer events as the event system delivers them, also for drivers that play the
    // stick without a finger. A canceled release ends the touch without the release gesture.
    void Press(int pointerId, Engine::Vec2 position);
    void Drag(int pointerId, Engine::Vec2 position);
    void Release(int pointerId, bool canceled = false);
    // The pointer that holds the stick, or none.
    std::optional<int> ActivePointer() const { return _pointer; }

    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnDrag(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;
    // The stick follows every move, however small.
    void OnInitializePotentialDrag(Engine::UI::PointerEventData& eventData) override;

    void OnCreate() override;
    void Update() override;
    void OnDisable() override;

private:
    VirtualJoystick _joystick;
    Rollshot::Input::UIJoystick* _uiJoystick = nullptr;
    std::optional<int> _pointer;
};

}  // namespace Rollshot::Input
