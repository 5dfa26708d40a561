#include "src/gameplay/combat/ShockwaveVfxController.h"

#include "engine/render/ParticleSystem.h"

namespace Rollshot::Combat {

void ShockwaveVfxController::DeclareFields(Engine::FieldTable<ShockwaveVfxController>& f) {
    f.Base<Rollshot::Effects::VfxController>();
    f.Field("waveSystem", &ShockwaveVfxController::waveSystem);
    f.Field("particleScale", &ShockwaveVfxController::particleScale).Above(0).Max(100);
    f.Field("ringSystem", &ShockwaveVfxController::ringSystem);
}

void ShockwaveVfxController::Setup(float duration, float finalSize) {
    if (waveSystem) {
        waveSystem->Stop(true, Engine::ParticleStopBehavior::StopEmittingAndClear);
        waveSystem->duration = duration;
        waveSystem->startLifetime = duration;
        waveSystem->startSize = 2.0f * finalSize * particleScale;
    }
    if (ringSystem) {
        ringSystem->Stop(true, Engine::ParticleStopBehavior::StopEmittingAndClear);
        // Out from the centre at the wave's own speed, gone as the wave ends.
        ringSystem->duration = duration;
        ringSystem->startLifetime = duration;
        ringSystem->startSpeed = duration > 0 ? finalSize / duration : 0.0f;
    }
    if (waveSystem) {
        waveSystem->Play(true);
    }
    if (ringSystem) {
        ringSystem->Play(true);
    }
}

}  // namespace Rollshot::Combat
