/*
 * Empties the assigned trail when the component is disabled, so no old points remain; an unset
 * trail is skipped.
 */
#include "src/gameplay/stage/ResetTrail.h"

#include "engine/render/TrailRenderer.h"

namespace Gameplay {

void ResetTrail::DeclareFields(Engine::FieldTable<ResetTrail>& f) {
    f.Field("trail", &ResetTrail::trail);
}

void ResetTrail::OnDisable() {
    if (trail) {
        trail->Clear();
    }
}

}  // namespace Gameplay
