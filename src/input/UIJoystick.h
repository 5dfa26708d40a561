#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "src/input/IJoystick.h"

namespace Engine::UI {
class RectTransform;
}

namespace Rollshot::Input {

// Shows a stick: the base (this object's rectangle) jumps under the finger when a touch starts
// and returns when it ends; the knob (`_stickRoot`) follows the raw offset.
class UIJoystick : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<UIJoystick>& f);

    void Setup(IJoystick& joystick);
    IJoystick* Joystick() const { return _joystick; }
    Engine::UI::RectTransform* StickRoot() const { return _stickRoot; }
    void SetStickRoot(Engine::UI::RectTransform* stickRoot) { _stickRoot = stickRoot; }
    Engine::Vec2 InitialPosition() const { return _initialPosition; }

    void InputStarted(Engine::Vec2 position);
    void InputReleased();

    void LateUpdate() override;
    void OnDestroy() override;

private:
    Engine::UI::RectTransform* _stickRoot = nullptr;
    Engine::Vec2 _initialPosition;
    IJoystick* _joystick = nullptr;
    Engine::Subscription _started;
    Engine::Subscription _released;
};

}  // namespace Rollshot::Input
