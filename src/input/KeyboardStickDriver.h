#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace Rollshot::Input {

class SingleJoystick;

// Plays a SingleJoystick from the keyboard or a gamepad, the way a finger would: holding a
// direction presses the stick at its resting place and pushes it that far (a full key or stick
// push reads 1); letting go lifts it without the release gesture (so a walk never ends in a
// roll); the roll button flicks it — pushed to its full length in the move direction (or the last
// one) and released. A finger on the stick takes over until it lifts.
//
// Every frame it reads the engine's Input service (move vector and roll press) when the engine
// has one; without it, call Drive() once per frame.
class KeyboardStickDriver : public Engine::Component {
public:
    // Not a touch (0, 1, ...) nor a mouse button (-1 to -3).
    static constexpr int PointerId = -100;

    // The stick to play; the one on this object when not set.
    SingleJoystick* joystick = nullptr;

    static void DeclareFields(Engine::FieldTable<KeyboardStickDriver>& f);

    // One frame of desktop input: `move` (length up to 1, y up the screen) and whether the roll
    // button went down.
    void Drive(Engine::Vec2 move, bool rollPressed);
    // Presses the held direction again, for listeners that stopped acting on it (the hero
    // stands still after a roll until the stick changes).
    void Repress();
    bool IsDriving() const { return _driving; }

    void OnCreate() override;
    void Update() override;
    void OnDisable() override;

private:
    SingleJoystick* Target();
    Engine::Vec2 RestingPoint();
    float PushLength(float amount);

    Engine::Weak<SingleJoystick> _target;  // `joystick`, told apart from a destroyed one
    bool _driving = false;
    Engine::Vec2 _centre;
    Engine::Vec2 _move;
    Engine::Vec2 _lastDirection{0, 1};
};

}  // namespace Rollshot::Input
