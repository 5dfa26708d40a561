#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "src/composition/IInjectionReady.h"
#include "src/composition/InjectionTable.h"
#include "src/ui/UIScreen.h"

namespace Engine::UI {
class Image;
}
namespace Rollshot::Combat {
class HeroController;
}

namespace Rollshot::UI {

// A coloured frame around the screen that flashes when the hero is hit and fades in game time;
// a new hit restarts it from full colour.
class DamageVignetteScreen : public UIScreen<>, public Rollshot::Composition::IInjectionReady {
public:
    static void DeclareFields(Engine::FieldTable<DamageVignetteScreen>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<DamageVignetteScreen>& t);

    void OnReady() override;
    void OnDestroy() override;

    Engine::UI::Image* Vignette() const { return vignette; }

protected:
    void OnCreated() override;

private:
    void Subscribe();
    void Flash();

    Rollshot::Combat::HeroController* _heroController = nullptr;
    Engine::UI::Image* vignette = nullptr;
    float duration = 1.0f;
    Engine::Color _color;

    bool _created = false;
    Engine::Subscription _onDamaged;
};

}  // namespace Rollshot::UI
