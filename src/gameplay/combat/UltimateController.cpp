#include "src/gameplay/combat/UltimateController.h"

#include "engine/core/SceneObject.h"

namespace Rollshot::Combat {

void UltimateController::OnCreate() {
    Owner();
}

Engine::Transform& UltimateController::Owner() const {
    if (!_owner) {
        Engine::SceneObject* root = &GetSceneObject();
        while (root->Parent()) {
            root = root->Parent();
        }
        _owner = &root->GetTransform();
    }
    return *_owner;
}

}  // namespace Rollshot::Combat
