#pragma once

#include "src/composition/InjectContext.h"
#include "src/gameplay/combat/HeroInfo.h"

namespace Rollshot::Stage {

// The gameplay scene's context. Each scene build makes a new hero record, so every run starts
// with an empty purse; the managers, cameras and the stick are bound by the scene's binders.
class GameplayContext : public Rollshot::Composition::InjectContext {
protected:
    void OnInjectStart() override;

private:
    Rollshot::Combat::HeroInfo _heroInfo;
};

}  // namespace Rollshot::Stage
