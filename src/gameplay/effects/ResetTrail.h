#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Engine {
class TrailRenderer;
}

namespace Rollshot::Effects {

// Clears a trail when its object is switched off, so that a pooled object that reappears
// elsewhere draws no streak from its old place.
class ResetTrail : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<ResetTrail>& f);

    void OnDisable() override;

private:
    Engine::TrailRenderer* trail = nullptr;
};

}  // namespace Rollshot::Effects
