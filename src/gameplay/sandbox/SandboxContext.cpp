#include "src/gameplay/sandbox/SandboxContext.h"

#include "src/gameplay/combat/ProjectileManager.h"
#include "src/gameplay/effects/VfxManager.h"

namespace Rollshot::Sandbox {

void SandboxContext::OnInjectStart() {
    Bind<Rollshot::Combat::HeroInfo>(&_heroInfo);
    Bind<Rollshot::Combat::IEnemyRoster>(&_noEnemies);
    InstantiateAndBind<Combat::ProjectileManager>();
    InstantiateAndBind<Effects::VfxManager>();
}

}  // namespace Rollshot::Sandbox
