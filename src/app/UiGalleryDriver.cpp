#include "src/app/UiGalleryDriver.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Rollshot::App {

void UiGalleryToast::DeclareFields(Engine::FieldTable<UiGalleryToast>& f) {
    f.Field("label", &UiGalleryToast::label);
}

void UiGalleryToast::OnOpened() {
    if (label) {
        label->SetFormatted(Parameters());
    }
}

void UiGalleryDriver::DeclareFields(Engine::FieldTable<UiGalleryDriver>& f) {
    f.Field("pressed", &UiGalleryDriver::pressed);
    f.Field("settings", &UiGalleryDriver::settings);
}

void UiGalleryDriver::Start() {
    if (settings) {
        _frame.Initialize(*settings, nullptr);
        _frame.Open<UiGalleryToast, std::string>("<sprite name=\"star\"> Reward collected!");
    }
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
