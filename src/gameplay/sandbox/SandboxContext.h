#pragma once

#include "src/composition/InjectContext.h"
#include "src/gameplay/combat/HeroInfo.h"
#include "src/gameplay/combat/IEnemyRoster.h"

namespace Rollshot::Sandbox {

// The sandbox scene's context: binds what the gameplay scene's context binds (the hero's live
// numbers, the projectiles, the effects); the scene's binders bind the rest. Its targets are not
// enemies of a room, so the hero's ultimate finds an empty roster here.
class SandboxContext : public Rollshot::Composition::InjectContext {
public:
    Rollshot::Combat::HeroInfo& HeroInfo() { return _heroInfo; }

protected:
    void OnInjectStart() override;

private:
    class NoEnemies : public Rollshot::Combat::IEnemyRoster {
    public:
        void CopyActiveEnemies(std::vector<Engine::Component*>&) const override {}
    };

    Rollshot::Combat::HeroInfo _heroInfo;
    NoEnemies _noEnemies;
};

}  // namespace Rollshot::Sandbox
