/*
 * Finds an element's screen position, through a camera where one applies, and sets its size one
 * axis at a time.
 */
#include "src/toolbox/RectTransformExtensions.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Rollshot::Toolbox {

Engine::Vec2 RectTransformExtensions::GetScreenPosition(Engine::UI::RectTransform& element,
                                                        const Engine::Camera* camera) {
    Engine::UI::Canvas* root = element.RootCanvas();
    // A camera passed in wins over the canvas's own. With an overlay canvas, or no canvas, it
    // stays null and the world x and y are returned unprojected.
    if (root && !camera && root->renderMode != Engine::UI::RenderMode::ScreenSpaceOverlay) {
        camera = root->worldCamera;
    }
    Engine::Vec3 world = element.GetTransform().Position();
    if (camera) {
        Engine::Vec3 screen = camera->WorldToScreenPoint(world);
        // The projected depth is dropped.
        return {screen.x, screen.y};
    }
    return {world.x, world.y};
}

void RectTransformExtensions::SetSize(Engine::UI::RectTransform& element, Engine::Vec2 size) {
    using Axis = Engine::UI::RectTransform::Axis;
    element.SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
    element.SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

}  // namespace Rollshot::Toolbox
