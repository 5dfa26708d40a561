#include "src/gameplay/stage/flow/GameplayContext.h"

#include "src/gameplay/combat/ProjectileManager.h"
#include "src/gameplay/effects/VfxManager.h"
#include "src/ui/UIFrame.h"

namespace Rollshot::Stage {

void GameplayContext::OnInjectStart() {
    Bind<Rollshot::Combat::HeroInfo>(&_heroInfo);
    InstantiateAndBind<Rollshot::Combat::ProjectileManager>();
    InstantiateAndBind<Rollshot::Effects::VfxManager>();
    InstantiateAndBind<Rollshot::UI::UIFrame>();
}

}  // namespace Rollshot::Stage
