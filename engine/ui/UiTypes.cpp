#include "engine/ui/UiTypes.h"

#include "engine/core/Reflection.h"
#include "engine/core/Runtime.h"
#include "engine/render/AnimatedProperty.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

namespace {

template <typename G>
void ColorProperties(const char* component) {
    AnimatedProperties::Register<G>(
        component, "color.r", [](G& g) { return g.color.r; }, [](G& g, float v) { g.color.r = v; });
    AnimatedProperties::Register<G>(
        component, "color.g", [](G& g) { return g.color.g; }, [](G& g, float v) { g.color.g = v; });
    AnimatedProperties::Register<G>(
        component, "color.b", [](G& g) { return g.color.b; }, [](G& g, float v) { g.color.b = v; });
    AnimatedProperties::Register<G>(
        component, "color.a", [](G& g) { return g.color.a; }, [](G& g, float v) { g.color.a = v; });
}

// What clips may drive in the user interface: colours, fills and rectangles.
void RegisterAnimatedProperties() {
    ColorProperties<Graphic>("Graphic");
    ColorProperties<Image>("Image");
    ColorProperties<Text>("Text");
    AnimatedProperties::Register<Image>(
        "Image", "fillAmount", [](Image& i) { return i.fillAmount; },
        [](Image& i, float v) { i.fillAmount = v; });
    using R = RectTransform;
    AnimatedProperties::Register<R>(
        "RectTransform", "anchoredPosition.x", [](R& r) { return r.anchoredPosition.x; },
        [](R& r, float v) { r.anchoredPosition.x = v; });
    AnimatedProperties::Register<R>(
        "RectTransform", "anchoredPosition.y", [](R& r) { return r.anchoredPosition.y; },
        [](R& r, float v) { r.anchoredPosition.y = v; });
    AnimatedProperties::Register<R>(
        "RectTransform", "sizeDelta.x", [](R& r) { return r.sizeDelta.x; },
        [](R& r, float v) { r.sizeDelta.x = v; });
    AnimatedProperties::Register<R>(
        "RectTransform", "sizeDelta.y", [](R& r) { return r.sizeDelta.y; },
        [](R& r, float v) { r.sizeDelta.y = v; });
}

}  // namespace

void RegisterTypes() {
    ClassRegistry::Register<RectTransform>();
    ClassRegistry::Register<Canvas>();
    ClassRegistry::Register<Image>();
    ClassRegistry::Register<Text>();
    ClassRegistry::Register<Button>();
    ClassRegistry::Register<Slider>();
    ClassRegistry::Register<LayoutElement>();
    ClassRegistry::Register<HorizontalLayoutGroup>();
    ClassRegistry::Register<VerticalLayoutGroup>();
    ClassRegistry::Register<ContentSizeFitter>();
    ClassRegistry::Register<ScrollRect>();
    ClassRegistry::Register<RectMask2D>();
    ClassRegistry::Register<SafeArea>();
    RegisterAnimatedProperties();
}

RectTransform& CreateUiObject(std::string name, SceneObject* parent) {
    SceneObject& object =
        parent ? parent->CreateChild(std::move(name)) : Runtime::Instance().CreateObject(name);
    return object.AddComponent<RectTransform>();
}

}  // namespace Engine::UI
