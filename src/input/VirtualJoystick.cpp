/*
 * Computes a stick's readings from touch points and tells subscribers about them. StartInput fixes
 * the centre, ProcessInput derives the raw and adjusted offsets from it, and InputReleased or
 * CancelInput ends the touch through ResetValues. Update repeats the last reading each time it is
 * called, whether or not a touch is down.
 */
#include "src/input/VirtualJoystick.h"

#include <fmt/format.h>

namespace Rollshot::Input {

using Engine::Vec2;

// Held by pointer, so the events stay at the same address when the stick is moved.
VirtualJoystick::VirtualJoystick() : _events(std::make_unique<Events>()) {}

VirtualJoystick::~VirtualJoystick() = default;

void VirtualJoystick::DeclareFields(Engine::FieldTable<VirtualJoystick>& f) {
    f.Field("_innerDeadzone", &VirtualJoystick::_innerDeadzone);
    f.Field("_outerDeadzone", &VirtualJoystick::_outerDeadzone);
    f.Field("_maxDistance", &VirtualJoystick::_maxDistance);
}

void VirtualJoystick::Configure(float innerDeadzone, float outerDeadzone, float maxDistance) {
    _innerDeadzone = innerDeadzone;
    _outerDeadzone = outerDeadzone;
    _maxDistance = maxDistance;
}

std::optional<std::string> VirtualJoystick::SettingsProblem() const {
    // Written as a negated comparison so that NaN, which fails every comparison, is reported too.
    if (!(_innerDeadzone >= 0)) {
        return fmt::format("_innerDeadzone ({}) must not be negative", _innerDeadzone);
    }
    if (!(_outerDeadzone > _innerDeadzone)) {
        return fmt::format("_outerDeadzone ({}) must exceed _innerDeadzone ({})", _outerDeadzone,
                           _innerDeadzone);
    }
    if (!(_maxDistance > 0)) {
        return fmt::format("_maxDistance ({}) must be positive", _maxDistance);
    }
    return std::nullopt;
}

void VirtualJoystick::StartInput(Vec2 position) {
    _touchInputActive = true;
    _startPosition = position;
    // Listeners run before the offset is processed, so the centre is already new while the
    // positions are still the earlier ones.
    _events->started.Raise(position);
    ProcessInput(position);
}

void VirtualJoystick::ProcessInput(Vec2 point) {
    Vec2 d = point - _startPosition;
    Vec2 n = d.Normalized();  // zero when the offset is at most 1e-5 long
    Vec2 r = Vec2::ClampMagnitude(d, _maxDistance);
    _rawPosition = r;
    float rLength = r.Magnitude();
    // Settings are checked when authored; a stick configured badly in code reads zero rather
    // than dividing by zero.
    _normalizedRawPosition = _maxDistance > 0 ? n * rLength / _maxDistance : Vec2::Zero();

    double squared = r.SqrMagnitude();
    double inner = _innerDeadzone, outer = _outerDeadzone;
    Vec2 c = r;
    // Lengths are brought into the dead zone range before the inner zone is taken off. With 20 and
    // 120, an offset of 10 becomes 20 and reads 0, 70 reads 50 / 100 = 0.5, and 140 becomes 120
    // and reads 1.
    if (squared < inner * inner) {
        c = r.Normalized() * _innerDeadzone;
    } else if (squared > outer * outer) {
        c = r.Normalized() * _outerDeadzone;
    }

    Vec2 previous = _adjustedPosition;
    _adjustedPosition = c - n * _innerDeadzone;
    float range = _outerDeadzone - _innerDeadzone;
    _normalizedAdjustedPosition =
        range > 0 ? n * _adjustedPosition.Magnitude() / range : Vec2::Zero();
    // Moves inside the inner zone or beyond the outer one along the same direction leave the
    // adjusted position as it was, so they raise nothing.
    if ((_adjustedPosition - previous).SqrMagnitude() > Engine::Mathf::Epsilon) {
        _events->changed.Raise(_normalizedAdjustedPosition);
    }
}

void VirtualJoystick::InputReleased() {
    _events->beforeRelease.Raise();
    // Cleared before the next two events, so a listener that reads the positions finds zero as
    // well.
    ResetValues();
    _events->changed.Raise(Vec2::Zero());
    _events->released.Raise();
}

void VirtualJoystick::CancelInput() {
    // Read first, because ResetValues clears the flag.
    bool touching = _touchInputActive;
    ResetValues();
    if (touching) {
        _events->changed.Raise(Vec2::Zero());
        _events->released.Raise();
    }
}

void VirtualJoystick::Update() {
    _events->update.Raise(_normalizedAdjustedPosition);
}

void VirtualJoystick::ResetValues() {
    // Settings and subscribers are left alone; only the state of the touch goes.
    _touchInputActive = false;
    _startPosition = Vec2::Zero();
    _rawPosition = Vec2::Zero();
    _adjustedPosition = Vec2::Zero();
    _normalizedRawPosition = Vec2::Zero();
    _normalizedAdjustedPosition = Vec2::Zero();
}

}  // namespace Rollshot::Input
