#include "src/gameplay/effects/VfxController.h"

#include "engine/render/ParticleSystem.h"

namespace Rollshot::Effects {

void VfxController::DeclareFields(Engine::FieldTable<VfxController>& f) {
    f.Field("particles", &VfxController::particles);
    f.Field("ManualDestroy", &VfxController::_manualDestroy);
}

void VfxController::Play() {
    for (Engine::ParticleSystem* system : particles) {
        if (system) {
            system->Play(true);
        }
    }
}

bool VfxController::IsAlive() const {
    for (const Engine::ParticleSystem* system : particles) {
        if (system && system->IsAlive(true)) {
            return true;
        }
    }
    return false;
}

}  // namespace Rollshot::Effects
