/*
 * Declares a bar that mirrors the hero's magazine as a row of icons. Its setup waits for both
 * injection and Start, tracked by flags, and the weapon's events then keep the row current.
 */
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "src/composition/IInjectionReady.h"
#include "src/composition/InjectionTable.h"

namespace Engine {
class Transform;
namespace UI {
class Image;
class Text;
}  // namespace UI
}  // namespace Engine
namespace Rollshot::Combat {
class HeroController;
}

namespace Rollshot::UI {

class AmmoIcon;

// The bullets left in the hero's magazine, one slot per bullet; the reserve shows as unlimited.
class WeaponAmmoBar : public Engine::Component, public Rollshot::Composition::IInjectionReady {
public:
    static void DeclareFields(Engine::FieldTable<WeaponAmmoBar>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<WeaponAmmoBar>& t);

    void OnReady() override;
    void Start() override;

    const std::vector<AmmoIcon*>& AmmoIcons() const { return _ammoIcons; }

private:
    void Build();
    void Refresh();

    Rollshot::Combat::HeroController* _heroController = nullptr;
    // The template each slot is instantiated from; without it the bar is not built.
    const AmmoIcon* ammoIcon = nullptr;
    Engine::UI::Image* infinityIcon = nullptr;
    Engine::UI::Text* ammoCapacityText = nullptr;
    // Parent of the icons. Build destroys whatever children it already has, so keep only
    // placeholders in it.
    Engine::Transform* container = nullptr;
    // Slot i stands for bullet i + 1; empty until Build has run.
    std::vector<AmmoIcon*> _ammoIcons;

    bool _ready = false;
    bool _started = false;
    // Set once and never cleared, so the icons and subscriptions are not made twice.
    bool _built = false;
    Engine::Subscription _onAttack;
    Engine::Subscription _onReloaded;
};

}  // namespace Rollshot::UI
