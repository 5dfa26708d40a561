#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace Engine::UI {

void Image::DeclareFields(FieldTable<Image>& f) {
    f.Base<Graphic>();
    f.Field("sprite", &Image::sprite);
    // "type" names the component in content, so the kind of image goes by another name.
    f.Field("imageType", &Image::type);
    f.Field("fillMethod", &Image::fillMethod);
    f.Field("fillOrigin", &Image::fillOrigin);
    f.Field("fillAmount", &Image::fillAmount);
}

bool Image::FilledPart(const Rect& rect, Rect& part, Vec2& uvMin, Vec2& uvMax) const {
    part = rect;
    uvMin = {0, 0};
    uvMax = {1, 1};
    if (type != ImageType::Filled) {
        return true;
    }
    float amount = Mathf::Clamp01(fillAmount);
    if (amount <= 0) {
        return false;
    }
    bool fromFar = fillOrigin == 1;
    if (fillMethod == FillMethod::Horizontal) {
        part.width = rect.width * amount;
        if (fromFar) {
            part.x = rect.xMax() - part.width;
            uvMin.x = 1 - amount;
        } else {
            uvMax.x = amount;
        }
    } else {
        part.height = rect.height * amount;
        if (fromFar) {
            part.y = rect.yMax() - part.height;
            uvMin.y = 1 - amount;
        } else {
            uvMax.y = amount;
        }
    }
    return true;
}

void Image::PopulateMesh(const Rect& rect, std::vector<UiVertex>& vertices) const {
    Rect part;
    Vec2 uvMin, uvMax;
    if (FilledPart(rect, part, uvMin, uvMax)) {
        AddQuad(vertices, part, DrawColor(), uvMin, uvMax);
    }
}

bool Image::IsRaycastLocationValid(Vec2 localPoint) const {
    if (type != ImageType::Filled) {
        return true;
    }
    RectTransform* rect = GetRectTransform();
    Rect part;
    Vec2 uvMin, uvMax;
    return rect && FilledPart(rect->GetRect(), part, uvMin, uvMax) && part.Contains(localPoint);
}

}  // namespace Engine::UI
