/*
 * Builds one icon per magazine slot and lights as many as there are bullets. OnReady and Start
 * both call Build, which does its work once, when both have run and the needed references exist.
 * From then on the weapon's attack and reload events drive Refresh.
 */
#include "src/ui/WeaponAmmoBar.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/WeaponController.h"
#include "src/ui/AmmoIcon.h"

namespace Rollshot::UI {

void WeaponAmmoBar::DeclareFields(Engine::FieldTable<WeaponAmmoBar>& f) {
    f.Field("ammoIcon", &WeaponAmmoBar::ammoIcon);
    f.Field("infinityIcon", &WeaponAmmoBar::infinityIcon);
    f.Field("ammoCapacityText", &WeaponAmmoBar::ammoCapacityText);
    f.Field("container", &WeaponAmmoBar::container);
}

void WeaponAmmoBar::DeclareInjections(Rollshot::Composition::InjectionTable<WeaponAmmoBar>& t) {
    t.Field(&WeaponAmmoBar::_heroController);
}

void WeaponAmmoBar::OnReady() {
    _ready = true;
    Build();
}

void WeaponAmmoBar::Start() {
    _started = true;
    Build();
}

void WeaponAmmoBar::Build() {
    Rollshot::Combat::WeaponController* weapon =
        _heroController ? _heroController->WeaponController() : nullptr;
    // The first of the two calls stops here and the second gets through, whichever order they come
    // in. The hero's weapon has to exist by the second, as nothing else calls Build.
    if (_built || !_ready || !_started || !weapon || !container || !ammoIcon) {
        return;
    }
    _built = true;
    if (ammoCapacityText) {
        ammoCapacityText->GetSceneObject().SetActive(false);
    }
    if (infinityIcon) {
        infinityIcon->GetSceneObject().SetActive(true);
    }
    // Counting down keeps the remaining indexes valid even if a child leaves the container as it
    // is destroyed. Each placeholder is hidden first, so it is gone from view however late the
    // destruction happens.
    for (int i = container->ChildCount() - 1; i >= 0; --i) {
        Engine::SceneObject& placeholder = container->GetChild(i)->GetSceneObject();
        placeholder.SetActive(false);
        Engine::Runtime::Instance().Destroy(placeholder);
    }
    _onAttack = weapon->OnAttack.Subscribe([this] { Refresh(); });
    _onReloaded = weapon->OnReloaded.Subscribe([this] { Refresh(); });
    // The icons keep their authored look until the first shot or reload.
    _ammoIcons.clear();
    // The number of slots is fixed here; a later change of magazine size adds or removes no icons.
    for (int i = 0; i < weapon->MagazineSize(); ++i) {
        AmmoIcon& icon = Engine::Runtime::Instance().Instantiate(*ammoIcon, container);
        icon.GetSceneObject().SetActive(true);
        _ammoIcons.push_back(&icon);
    }
}

void WeaponAmmoBar::Refresh() {
    int bullets = _heroController->WeaponController()->CurrentBulletCount();
    for (size_t i = 0; i < _ammoIcons.size(); ++i) {
        // With 6 icons and 4 bullets left, icons 0 to 3 are enabled and 4 and 5 are disabled.
        _ammoIcons[i]->SetEnabled(static_cast<int>(i) < bullets);
    }
}

}  // namespace Rollshot::UI
