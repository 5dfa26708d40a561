#include "engine/ui/UiTypes.h"

#include "engine/core/Reflection.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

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
}

RectTransform& CreateUiObject(std::string name, SceneObject* parent) {
    SceneObject& object =
        parent ? parent->CreateChild(std::move(name)) : Runtime::Instance().CreateObject(name);
    return object.AddComponent<RectTransform>();
}

}  // namespace Engine::UI
