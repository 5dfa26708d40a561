#pragma once

#include "src/composition/InjectContext.h"
#include "src/gameplay/combat/HeroInfo.h"

namespace Gameplay {

// The sandbox scene's context: binds what the gameplay scene's context binds (the hero's live
// numbers, the projectiles, the effects); the scene's binders bind the rest.
class SandboxContext : public Teskor::Injection::InjectContext {
public:
    Gameplay::HeroInfo& HeroInfo() { return _heroInfo; }

protected:
    void OnInjectStart() override;

private:
    Gameplay::HeroInfo _heroInfo;
};

}  // namespace Gameplay
