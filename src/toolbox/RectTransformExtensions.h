#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace Engine {
class Camera;
namespace UI {
class RectTransform;
}
}  // namespace Engine

namespace Rollshot::Toolbox {

struct RectTransformExtensions {
    // The element's screen position. Without a camera, a root canvas that is not an overlay
    // projects through its own camera; an overlay's world position already is the screen
    // position.
    static Engine::Vec2 GetScreenPosition(Engine::UI::RectTransform& element,
                                          const Engine::Camera* camera = nullptr);
    // Width and height, keeping the element's anchors.
    static void SetSize(Engine::UI::RectTransform& element, Engine::Vec2 size);
    // The rectangle's size; its position is ignored.
    static void SetSize(Engine::UI::RectTransform& element, const Engine::UI::Rect& rect) {
        SetSize(element, rect.Size());
    }
};

}  // namespace Rollshot::Toolbox
