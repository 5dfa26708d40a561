#include "src/app/UiGalleryDriver.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Rollshot::App {

void UiGalleryDriver::DeclareFields(Engine::FieldTable<UiGalleryDriver>& f) {
    f.Field("pressed", &UiGalleryDriver::pressed);
}

void UiGalleryDriver::Update() {
    if (_down || !pressed) {
        return;
    }
    if (auto* rect = pressed->GetComponent<Engine::UI::RectTransform>()) {
        // A pointer id no real finger uses.
        Engine::UI::EventSystem::Instance().Pointer(1000, rect->ScreenPosition(),
                                                    Engine::PointerPhase::Down);
        _down = true;
    }
}

}  // namespace Rollshot::App
