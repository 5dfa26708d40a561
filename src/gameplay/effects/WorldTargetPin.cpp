#include "src/gameplay/effects/WorldTargetPin.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Rollshot::Effects {

void WorldTargetPin::DeclareFields(Engine::FieldTable<WorldTargetPin>& f) {
    f.Field("canvas", &WorldTargetPin::canvas);
    f.Field("rectTransform", &WorldTargetPin::rectTransform);
    f.Field("guiElement", &WorldTargetPin::guiElement);
    f.Field("smoothFactor", &WorldTargetPin::smoothFactor);
    f.Field("overrideTarget", &WorldTargetPin::overrideTarget);
    f.Field("offset", &WorldTargetPin::offset);
}

void WorldTargetPin::SetCamera(Engine::Camera* camera) {
    _activeCamera.Reset(camera);
}

void WorldTargetPin::SetTarget(Engine::Transform* newTarget) {
    _currentTarget = newTarget;
    _currentTargetObject.Reset(newTarget ? &newTarget->GetSceneObject() : nullptr);
}

Engine::Transform* WorldTargetPin::Target() const {
    if (overrideTarget) {
        return overrideTarget;
    }
    return _currentTargetObject.Get() ? _currentTarget : nullptr;
}

void WorldTargetPin::LateUpdate() {
    Engine::Transform* target = Target();
    if (!target || !canvas || !rectTransform) {
        return;
    }
    Engine::Vec3 point = target->Position() + offset;
    const Engine::Camera* camera = _activeCamera.Get();
    if (!camera) {
        camera = Engine::Camera::Main();
    }
    if (!camera) {
        return;
    }
    Engine::Vec3 screen = camera->WorldToScreenPoint(point);
    float k = canvas->ScaleFactor();
    if (screen.z / k < 0) {
        if (guiElement) {
            guiElement->SetActive(false);
        }
        return;
    }
    if (guiElement) {
        guiElement->SetActive(true);
    }
    int halfWidth = static_cast<int>(static_cast<float>(Engine::Screen::Width()) / k) / 2;
    int halfHeight = static_cast<int>(static_cast<float>(Engine::Screen::Height()) / k) / 2;
    Engine::Vec2 anchor = rectTransform->anchorMax;
    Engine::Vec2 goal{screen.x / k - 2.0f * anchor.x * static_cast<float>(halfWidth),
                      screen.y / k - 2.0f * anchor.y * static_cast<float>(halfHeight)};
    Engine::Vec2 current = rectTransform->anchoredPosition;
    rectTransform->anchoredPosition =
        current + (goal - current) * Engine::Mathf::Clamp01(smoothFactor);
}

}  // namespace Rollshot::Effects
