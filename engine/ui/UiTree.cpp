#include "engine/ui/UiTree.h"

#include "engine/render/Screen.h"

namespace Engine::UI::Detail {

Vec2 ScreenSize() {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

RectTransform::Frame FrameOf(SceneObject& parent, const Canvas* rootCanvas) {
    if (RectTransform* rect = parent.GetComponent<RectTransform>()) {
        return rect->OwnFrame();
    }
    if (rootCanvas && &rootCanvas->GetSceneObject() == &parent) {
        return {rootCanvas->Size()};
    }
    return {{0, 0}};
}

Resolved Resolve(SceneObject& object) {
    SceneObject* parent = object.Parent();
    Resolved above = parent ? Resolve(*parent) : Resolved{};
    if (!above.rootCanvas) {
        if (Canvas* canvas = object.GetComponent<Canvas>()) {
            return {canvas->Drive(), canvas};
        }
    }
    if (RectTransform* rect = object.GetComponent<RectTransform>()) {
        rect->ApplyLayout(parent ? FrameOf(*parent, above.rootCanvas) : RectTransform::Frame{});
    }
    return {above.toScreen * Affine2::FromLocal(object.GetTransform()), above.rootCanvas};
}

}  // namespace Engine::UI::Detail
