#include "src/ui/WeaponReloadBar.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/WeaponController.h"
#include "src/gameplay/combat/WeaponData.h"

namespace Rollshot::UI {

void WeaponReloadBar::DeclareFields(Engine::FieldTable<WeaponReloadBar>& f) {
    f.Field("slider", &WeaponReloadBar::slider);
    f.Field("perfectReloadArea", &WeaponReloadBar::perfectReloadArea);
}

void WeaponReloadBar::DeclareInjections(Rollshot::Composition::InjectionTable<WeaponReloadBar>& t) {
    t.Field(&WeaponReloadBar::_heroController);
}

void WeaponReloadBar::Start() {
    PlacePerfectReloadArea();
}

void WeaponReloadBar::PlacePerfectReloadArea() {
    if (_areaPlaced || !perfectReloadArea || !_heroController || !_heroController->WeaponData()) {
        return;
    }
    _areaPlaced = true;
    const Rollshot::Combat::WeaponData& data = *_heroController->WeaponData();
    perfectReloadArea->anchorMin = {data.StartPerfectReload, 0};
    perfectReloadArea->anchorMax = {data.EndPerfectReload, 1};
    perfectReloadArea->anchoredPosition = {0, 0};
    perfectReloadArea->sizeDelta = {0, 0};
}

void WeaponReloadBar::Update() {
    Rollshot::Combat::WeaponController* weapon =
        _heroController ? _heroController->WeaponController() : nullptr;
    if (!weapon || !slider) {
        return;
    }
    // The hero may come after the bar's first frame.
    PlacePerfectReloadArea();
    float current = weapon->CurrentReloadTime();
    bool reloading = current > 0;
    Engine::SceneObject& sliderObject = slider->GetSceneObject();
    if (sliderObject.ActiveSelf() != reloading) {
        sliderObject.SetActive(reloading);
    }
    if (reloading && weapon->ReloadTime() > 0) {
        slider->SetValueWithoutNotify(1 - current / weapon->ReloadTime());
    }
    if (perfectReloadArea) {
        Engine::SceneObject& area = perfectReloadArea->GetSceneObject();
        bool show = _heroController->PerfectRollEnabled();
        if (area.ActiveSelf() != show) {
            area.SetActive(show);
        }
    }
}

}  // namespace Rollshot::UI
