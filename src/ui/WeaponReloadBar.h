#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "src/composition/InjectionTable.h"

namespace Engine::UI {
class RectTransform;
class Slider;
}  // namespace Engine::UI
namespace Rollshot::Combat {
class HeroController;
}

namespace Rollshot::UI {

// The reload's progress, shown only while a reload runs, with the window in which a roll
// finishes it at once marked on the bar while perfect rolls are allowed.
class WeaponReloadBar : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<WeaponReloadBar>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<WeaponReloadBar>& t);

    void Start() override;
    void Update() override;

private:
    void PlacePerfectReloadArea();

    Rollshot::Combat::HeroController* _heroController = nullptr;
    Engine::UI::Slider* slider = nullptr;
    Engine::UI::RectTransform* perfectReloadArea = nullptr;
    bool _areaPlaced = false;
};

}  // namespace Rollshot::UI
