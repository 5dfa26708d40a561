/*
 * Builds a bare flying element in code and pushes one sprite into all of an element's images. An
 * authored template gets its images and clips through the declared fields, while Create fills the
 * image list by hand and leaves both clips null.
 */
#include "src/ui/DooberElement.h"

#include "engine/core/SceneObject.h"
#include "engine/render/AnimationClip.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

namespace Rollshot::UI {

void DooberElement::DeclareFields(Engine::FieldTable<DooberElement>& f) {
    f.Field("AnimIn", &DooberElement::animIn);
    f.Field("AnimOut", &DooberElement::animOut);
    f.Field("_images", &DooberElement::_images);
}

void DooberElement::OnCreate() {
    // The rectangle is not a declared field, so each instance looks up its own here.
    _rectTransform = GetComponent<Engine::UI::RectTransform>();
}

DooberElement& DooberElement::Create(Engine::Transform& parent) {
    Engine::UI::RectTransform& rect =
        Engine::UI::CreateUiObject("Doober", &parent.GetSceneObject());
    DooberElement& element = rect.GetSceneObject().AddComponent<DooberElement>();
    element._rectTransform = &rect;
    Engine::UI::RectTransform& imageRect =
        Engine::UI::CreateUiObject("Image", &rect.GetSceneObject());
    // Corner anchors with a zero size delta tie the image to the root's size, so resizing the root
    // resizes the picture.
    imageRect.anchorMin = {0, 0};
    imageRect.anchorMax = {1, 1};
    imageRect.sizeDelta = {0, 0};
    Engine::UI::Image& image = imageRect.GetSceneObject().AddComponent<Engine::UI::Image>();
    image.raycastTarget = false;
    element._images = {&image};
    rect.GetSceneObject().SetActive(false);
    return element;
}

void DooberElement::SetSprite(const std::string& sprite) {
    for (Engine::UI::Image* image : _images) {
        if (image) {
            image->SetSprite(sprite);
        }
    }
}

}  // namespace Rollshot::UI
