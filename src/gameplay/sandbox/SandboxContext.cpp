#include "src/gameplay/sandbox/SandboxContext.h"

#include "src/gameplay/combat/ProjectileManager.h"
#include "src/gameplay/stage/VfxManager.h"

namespace Gameplay {

void SandboxContext::OnInjectStart() {
    Bind<Gameplay::HeroInfo>(&_heroInfo);
    InstantiateAndBind<ProjectileManager>();
    InstantiateAndBind<VfxManager>();
}

}  // namespace Gameplay
