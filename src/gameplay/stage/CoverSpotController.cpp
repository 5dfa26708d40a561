#include "src/gameplay/stage/CoverSpotController.h"

#include "engine/physics/Collider.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/Units.h"

namespace Rollshot::Stage {

namespace {
Rollshot::Combat::HeroController* HeroOf(Engine::Collider& collider) {
    return Rollshot::Combat::RootOf(collider.GetSceneObject())
        .GetComponent<Rollshot::Combat::HeroController>();
}
}  // namespace

void CoverSpotController::OnTriggerEnter(Engine::Collider& other) {
    if (auto* hero = HeroOf(other)) {
        hero->SetRollEnabled(false);
    }
}

void CoverSpotController::OnTriggerExit(Engine::Collider& other) {
    if (auto* hero = HeroOf(other)) {
        hero->SetRollEnabled(true);
    }
}

}  // namespace Rollshot::Stage
