#pragma once

#include "src/composition/InjectContext.h"
#include "src/gameplay/combat/HeroInfo.h"

namespace Rollshot::Stage {

// The context of the room test scene: what the gameplay scene's context binds (the hero's live
// numbers and purse, the projectiles, the effects), and the stage record when no project
// context has bound one.
class RoomTestContext : public Rollshot::Composition::InjectContext {
public:
    Rollshot::Combat::HeroInfo& HeroInfo() { return _heroInfo; }

protected:
    void OnInjectStart() override;

private:
    Rollshot::Combat::HeroInfo _heroInfo;
};

}  // namespace Rollshot::Stage
