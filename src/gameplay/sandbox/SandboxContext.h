#pragma once

#include "src/composition/InjectContext.h"
#include "src/gameplay/combat/HeroInfo.h"

namespace Rollshot::Sandbox {

// The sandbox scene's context: binds what the gameplay scene's context binds (the hero's live
// numbers, the projectiles, the effects); the scene's binders bind the rest.
class SandboxContext : public Rollshot::Composition::InjectContext {
public:
    Rollshot::Combat::HeroInfo& HeroInfo() { return _heroInfo; }

protected:
    void OnInjectStart() override;

private:
    Rollshot::Combat::HeroInfo _heroInfo;
};

}  // namespace Rollshot::Sandbox
