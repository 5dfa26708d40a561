#include "src/gameplay/effects/ResetTrail.h"

#include "engine/render/TrailRenderer.h"

namespace Rollshot::Effects {

void ResetTrail::DeclareFields(Engine::FieldTable<ResetTrail>& f) {
    f.Field("trail", &ResetTrail::trail);
}

void ResetTrail::OnDisable() {
    if (trail) {
        trail->Clear();
    }
}

}  // namespace Rollshot::Effects
