#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace Rollshot::Effects {

// Spins its object about an axis of its own space.
class AutoRotate : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<AutoRotate>& f);

    void Update() override;

    float speed = 0;  // degrees per second
    Engine::Vec3 axis = Engine::Vec3::Up();
};

}  // namespace Rollshot::Effects
