#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace Rollshot::UI {

// Spins its object about `_axis` (in its own space) at `_speed` degrees a second; with
// `_useUnscaledTime` it keeps spinning while the game is paused.
class RotateOverTime : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<RotateOverTime>& f);

    void Update() override;

    void SetAxis(Engine::Vec3 axis) { _axis = axis; }
    void SetSpeed(float degreesPerSecond) { _speed = degreesPerSecond; }
    void SetUseUnscaledTime(bool unscaled) { _useUnscaledTime = unscaled; }

private:
    Engine::Vec3 _axis{0, 0, 1};
    float _speed = 1.0f;
    bool _useUnscaledTime = false;
};

}  // namespace Rollshot::UI
