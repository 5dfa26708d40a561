/*
 * Turns trigger contacts into pick-up events: the touching collider is traced to its root object,
 * and OnPickUp fires only if that root carries a PickUpController.
 */
#include "src/gameplay/stage/PickUpRangeController.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "src/gameplay/combat/Units.h"
#include "src/gameplay/stage/PickUpController.h"

namespace Rollshot::Stage {

void PickUpRangeController::SetRangeMultiplier(float rangeMultiplier) {
    _rangeMultiplier = rangeMultiplier;
    // Replaces the local scale, so repeated calls don't accumulate.
    GetTransform().SetLocalScale({rangeMultiplier, rangeMultiplier, rangeMultiplier});
}

void PickUpRangeController::OnTriggerEnter(Engine::Collider& other) {
    Engine::SceneObject& root = Rollshot::Combat::RootOf(other.GetSceneObject());
    if (auto* pickUp = root.GetComponent<PickUpController>()) {
        OnPickUp.Raise(*pickUp);
    }
}

}  // namespace Rollshot::Stage
