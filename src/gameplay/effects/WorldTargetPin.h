#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace Engine {
class Camera;
namespace UI {
class Canvas;
class RectTransform;
}  // namespace UI
}  // namespace Engine

namespace Rollshot::Effects {

// Keeps a user-interface element over a point of the world (a health bar over its enemy): after
// the frame's updates the element's anchored position moves toward the target's screen point, by
// `smoothFactor` of the way each frame; behind the camera the element is hidden.
class WorldTargetPin : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<WorldTargetPin>& f);

    void SetCanvas(Engine::UI::Canvas* newCanvas) { canvas = newCanvas; }
    // None: the main camera.
    void SetCamera(Engine::Camera* camera);
    void SetTarget(Engine::Transform* newTarget);

    Engine::Transform* Target() const;

    void LateUpdate() override;

private:
    Engine::UI::Canvas* canvas = nullptr;
    Engine::UI::RectTransform* rectTransform = nullptr;
    Engine::SceneObject* guiElement = nullptr;
    float smoothFactor = 1;
    Engine::Transform* overrideTarget = nullptr;
    Engine::Vec3 offset;
    Engine::Weak<Engine::Camera> _activeCamera;
    // The transform, with a handle on its object: a destroyed target is no target.
    Engine::Transform* _currentTarget = nullptr;
    Engine::Weak<Engine::SceneObject> _currentTargetObject;
};

}  // namespace Rollshot::Effects
