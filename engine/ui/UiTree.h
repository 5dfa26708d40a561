#pragma once

#include "engine/core/SceneObject.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

// The layout walk shared by rectangles, the event system and the draw list.
namespace Engine::UI::Detail {

// The running engine's screen in pixels.
Vec2 ScreenSize();

struct Resolved {
    Affine2 toScreen;
    Canvas* rootCanvas = nullptr;
};
// Lays out the chain from the root canvas down to `object` and returns its own space to screen.
Resolved Resolve(SceneObject& object);

// The rectangle that `parent` offers its children.
RectTransform::Frame FrameOf(SceneObject& parent, const Canvas* rootCanvas);

// Visits a root canvas's tree in draw order (parents before children, earlier siblings first),
// laying it out on the way. Inactive objects and parts below a disabled nested canvas are
// skipped with everything under them.
template <typename Visit>
void WalkChild(SceneObject& object, const Affine2& parentToScreen,
               const RectTransform::Frame& parentFrame, Visit& visit) {
    if (!object.ActiveSelf() || object.IsDestroyed()) {
        return;
    }
    if (Canvas* nested = object.GetComponent<Canvas>(); nested && !nested->Enabled()) {
        return;
    }
    RectTransform* rect = object.GetComponent<RectTransform>();
    if (rect) {
        rect->ApplyLayout(parentFrame);
    }
    Affine2 toScreen = parentToScreen * Affine2::FromLocal(object.GetTransform());
    visit(object, toScreen, rect);
    RectTransform::Frame frame = rect ? rect->OwnFrame() : RectTransform::Frame{{0, 0}};
    for (const auto& child : object.Children()) {
        WalkChild(*child, toScreen, frame, visit);
    }
}

template <typename Visit>
void Walk(Canvas& root, Visit&& visit) {
    SceneObject& object = root.GetSceneObject();
    Affine2 toScreen = root.Drive();
    RectTransform* rect = object.GetComponent<RectTransform>();
    visit(object, toScreen, rect);
    RectTransform::Frame frame = FrameOf(object, &root);
    for (const auto& child : object.Children()) {
        WalkChild(*child, toScreen, frame, visit);
    }
}

}  // namespace Engine::UI::Detail
