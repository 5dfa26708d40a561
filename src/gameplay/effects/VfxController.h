#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Engine {
class ParticleSystem;
}

namespace Rollshot::Effects {

// The root of an effect template: the particle systems it plays, and whether its owner returns
// it (ManualDestroy) or the effect manager does once every particle has died.
class VfxController : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<VfxController>& f);

    // Plays every particle system, each with its children.
    void Play();
    // Whether any of its particle systems still emits or has living particles.
    bool IsAlive() const;
    bool ManualDestroy() const { return _manualDestroy; }
    const std::vector<Engine::ParticleSystem*>& Particles() const { return particles; }

private:
    std::vector<Engine::ParticleSystem*> particles;
    bool _manualDestroy = false;
};

}  // namespace Rollshot::Effects
