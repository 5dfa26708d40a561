#include "src/gameplay/stage/PickUpController.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace Rollshot::Stage {

Engine::Collider* PickUpController::Collider() const {
    return GetComponentInChildren<Engine::Collider>(true);
}

}  // namespace Rollshot::Stage
