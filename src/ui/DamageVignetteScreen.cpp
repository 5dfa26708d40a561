/*
 * Flashes an image when the hero is damaged, then fades it out and hides it. OnCreated and OnReady
 * both try to subscribe, and whichever first finds the hero does so; every hit then restarts the
 * fade.
 */
#include "src/ui/DamageVignetteScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "src/gameplay/combat/HeroController.h"

namespace Rollshot::UI {

void DamageVignetteScreen::DeclareFields(Engine::FieldTable<DamageVignetteScreen>& f) {
    f.Field("vignette", &DamageVignetteScreen::vignette);
    f.Field("duration", &DamageVignetteScreen::duration);
}

void DamageVignetteScreen::DeclareInjections(
    Rollshot::Composition::InjectionTable<DamageVignetteScreen>& t) {
    t.Field(&DamageVignetteScreen::_heroController);
}

void DamageVignetteScreen::OnCreated() {
    _created = true;
    if (vignette) {
        vignette->GetSceneObject().SetActive(false);
        // Taken before any fade, since fades overwrite the image's own colour.
        _color = vignette->color;
    }
    Subscribe();
}

void DamageVignetteScreen::OnReady() {
    // The hero may be made after the screen.
    Subscribe();
}

void DamageVignetteScreen::Subscribe() {
    // Waiting for _created ensures Flash has its start colour; the Active check prevents a second
    // subscription, which would flash twice per hit.
    if (!_created || !_heroController || _onDamaged.Active()) {
        return;
    }
    _onDamaged = _heroController->OnDamaged.Subscribe([this] { Flash(); });
}

void DamageVignetteScreen::Flash() {
    if (!vignette) {
        return;
    }
    vignette->GetSceneObject().SetActive(true);
    Engine::TweenManager& tweens = Engine::TweenManager::Instance();
    // The earlier fade must end first, or it would go on writing to the same colour and could hide
    // the image during the new flash.
    tweens.Kill(*vignette);
    vignette->color = _color;
    Engine::Color faded = _color;
    faded.a = 0;
    Engine::UI::Image* image = vignette;
    tweens
        .ColorTo(
            *image, [image] { return image->color; },
            [image](Engine::Color c) { image->color = c; }, faded, duration)
        .OnComplete([image] { image->GetSceneObject().SetActive(false); });
}

void DamageVignetteScreen::OnDestroy() {
    // The fade's callbacks hold a raw image pointer, so a running one is stopped here.
    if (vignette && Engine::TweenManager::Instance().IsTweening(*vignette)) {
        Engine::TweenManager::Instance().Kill(*vignette);
    }
}

}  // namespace Rollshot::UI
