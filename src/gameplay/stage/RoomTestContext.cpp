/*
 * Supplies the bindings of the room test scene; HeroInfo is the context's own member bound by
 * pointer, so the context must outlive its users.
 */
#include "src/gameplay/stage/RoomTestContext.h"

#include "src/gameplay/combat/ProjectileManager.h"
#include "src/gameplay/effects/VfxManager.h"
#include "src/gameplay/stage/GameInfo.h"

namespace Rollshot::Stage {

void RoomTestContext::OnInjectStart() {
    Bind<Rollshot::Combat::HeroInfo>(&_heroInfo);
    InstantiateAndBind<Rollshot::Combat::ProjectileManager>();
    InstantiateAndBind<Rollshot::Effects::VfxManager>();
    // Keeps a GameInfo that is already bound, along with its selected stage and rooms.
    if (!GetInjector().Get<GameInfo>()) {
        InstantiateAndBind<GameInfo>();
    }
}

}  // namespace Rollshot::Stage
