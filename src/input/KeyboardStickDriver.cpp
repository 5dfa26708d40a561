/*
 * Turns a move vector and a roll press into the press, drag and release calls a finger would cause
 * on a SingleJoystick. Update reads the input service and hands the values to Drive, which first
 * checks who owns the stick and then handles a roll, a held direction or letting go. _driving
 * records that this driver's press is still down, and _centre is the point its drags are measured
 * from.
 */
#include "src/input/KeyboardStickDriver.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "src/input/SingleJoystick.h"
#include "src/input/UIJoystick.h"

namespace Rollshot::Input {

using Engine::Vec2;

void KeyboardStickDriver::DeclareFields(Engine::FieldTable<KeyboardStickDriver>& f) {
    f.Field("joystick", &KeyboardStickDriver::joystick);
}

void KeyboardStickDriver::OnCreate() {
    if (!joystick) {
        joystick = GetComponent<SingleJoystick>();
    }
}

void KeyboardStickDriver::Update() {
    if (Engine::Input* input = Engine::Runtime::Instance().FindService<Engine::Input>()) {
        Drive(input->MoveVector(), input->RollPressed());
    }
}

void KeyboardStickDriver::OnDisable() {
    if (_driving) {
        if (SingleJoystick* stick = Target()) {
            stick->Release(PointerId, true);
        }
        _driving = false;
    }
}

SingleJoystick* KeyboardStickDriver::Target() {
    // The weak handle is renewed when the public pointer is changed; after the stick is destroyed
    // Get gives null, although the raw pointer still holds the old address.
    if (joystick != _target.Raw()) {
        _target.Reset(joystick);
    }
    return _target.Get();
}

Vec2 KeyboardStickDriver::RestingPoint() {
    // Where the stick's base rests, so that it stays put and only the knob moves.
    SingleJoystick* stick = Target();
    if (Rollshot::Input::UIJoystick* display = stick->UIJoystick()) {
        if (auto* rect = display->GetComponent<Engine::UI::RectTransform>()) {
            return rect->ScreenPosition();
        }
    }
    if (auto* rect = stick->GetComponent<Engine::UI::RectTransform>()) {
        return rect->ScreenBounds().Center();
    }
    return {0, 0};
}

float KeyboardStickDriver::PushLength(float amount) {
    // The offset whose adjusted reading is `amount`.
    const VirtualJoystick& model = Target()->Stick();
    // With dead zones of 20 and 120, an amount of 0.5 gives 70 pixels; the stick takes off the
    // inner 20 and divides 50 by 100, which reads 0.5 again.
    return model.InnerDeadzone() + amount * (model.OuterDeadzone() - model.InnerDeadzone());
}

void KeyboardStickDriver::Drive(Vec2 move, bool rollPressed) {
    SingleJoystick* stick = Target();
    if (!stick || !stick->IsActiveAndEnabled()) {
        // A stick being disabled lets go of its pointer itself, so clearing the flag is enough.
        _driving = false;
        return;
    }
    std::optional<int> owner = stick->ActivePointer();
    if (owner != PointerId) {
        _driving = false;  // a finger holds the stick, or it was let go elsewhere
        if (owner) {
            return;
        }
    }
    move = Vec2::ClampMagnitude(move, 1.0f);
    bool moving = move.SqrMagnitude() >= 1e-10f;
    _move = moving ? move : Vec2::Zero();
    if (moving) {
        // Kept after the direction is let go, so that a roll from standing still has a direction;
        // before any move it is straight up.
        _lastDirection = move.Normalized();
    }

    if (rollPressed) {
        if (!_driving) {
            _centre = RestingPoint();
            stick->Press(PointerId, _centre);
        }
        const VirtualJoystick& model = stick->Stick();
        // The larger of the two lengths reaches the far end of the stick's range, and the stick
        // cuts off any excess. With the default settings this is 150, which reads 1.
        float full = std::max(model.OuterDeadzone(), model.MaxDistance());
        stick->Drag(PointerId, _centre + _lastDirection * full);
        stick->Release(PointerId);
        _driving = false;  // a held direction presses again next frame
        return;
    }
    if (moving) {
        if (!_driving) {
            _centre = RestingPoint();
            stick->Press(PointerId, _centre);
            _driving = true;
        }
        stick->Drag(PointerId, _centre + _lastDirection * PushLength(move.Magnitude()));
    } else if (_driving) {
        stick->Release(PointerId, true);
        _driving = false;
    }
}

void KeyboardStickDriver::Repress() {
    SingleJoystick* stick = Target();
    if (!_driving || !stick || stick->ActivePointer() != PointerId) {
        return;
    }
    // Pressing at the centre brings the reading back to zero first. A drag to the same point alone
    // would leave the adjusted position unchanged, and the changed event would not be raised.
    stick->Press(PointerId, _centre);
    stick->Drag(PointerId, _centre + _lastDirection * PushLength(_move.Magnitude()));
}

}  // namespace Rollshot::Input
