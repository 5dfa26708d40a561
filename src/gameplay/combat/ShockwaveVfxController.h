#pragma once

#include "engine/core/Reflection.h"
#include "src/gameplay/effects/VfxController.h"

namespace Engine {
class ParticleSystem;
}

namespace Rollshot::Combat {

// The shockwave's effect: a wave that grows to the ring's final size over the wave's duration,
// with an optional ring of particles riding the wave front.
class ShockwaveVfxController : public Rollshot::Effects::VfxController {
public:
    static void DeclareFields(Engine::FieldTable<ShockwaveVfxController>& f);

    // Restarts the effect for a wave of `duration` seconds that ends `finalSize` units from its
    // centre.
    void Setup(float duration, float finalSize);

    Engine::ParticleSystem* WaveSystem() const { return waveSystem; }
    Engine::ParticleSystem* RingSystem() const { return ringSystem; }

private:
    Engine::ParticleSystem* waveSystem = nullptr;
    // How much of a particle's drawn size the wave fills (a soft spot fades out before its rim).
    float particleScale = 1;
    // Emitted at the centre and flown outwards with the wave front; optional.
    Engine::ParticleSystem* ringSystem = nullptr;
};

}  // namespace Rollshot::Combat
