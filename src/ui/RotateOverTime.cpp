#include "src/ui/RotateOverTime.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Rollshot::UI {

void RotateOverTime::DeclareFields(Engine::FieldTable<RotateOverTime>& f) {
    f.Field("_axis", &RotateOverTime::_axis);
    f.Field("_speed", &RotateOverTime::_speed);
    f.Field("_useUnscaledTime", &RotateOverTime::_useUnscaledTime);
}

void RotateOverTime::Update() {
    float dt = _useUnscaledTime ? Engine::Time::UnscaledDeltaTime() : Engine::Time::DeltaTime();
    Engine::Transform& t = GetTransform();
    t.SetLocalRotation(t.LocalRotation() * Engine::Quat::AngleAxis(_speed * dt, _axis));
}

}  // namespace Rollshot::UI
