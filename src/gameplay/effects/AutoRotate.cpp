#include "src/gameplay/effects/AutoRotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Rollshot::Effects {

void AutoRotate::DeclareFields(Engine::FieldTable<AutoRotate>& f) {
    f.Field("speed", &AutoRotate::speed);
    f.Field("axis", &AutoRotate::axis);
}

void AutoRotate::Update() {
    Engine::Transform& t = GetTransform();
    Engine::Quat turn =
        Engine::Quat::AngleAxis(speed * Engine::Time::DeltaTime(), axis.Normalized());
    t.SetLocalRotation((t.LocalRotation() * turn).Normalized());
}

}  // namespace Rollshot::Effects
