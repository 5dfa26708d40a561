#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace Engine::UI {
class Slider;
class Text;
}  // namespace Engine::UI
namespace Rollshot::Combat {
class IUnitHp;
}

namespace Rollshot::UI {

// A unit's health as a slider, with the health rounded up as a number when it has a label.
class HealthSliderBar : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<HealthSliderBar>& f);

    // Follows `unitHp` from now on (an earlier unit is let go).
    void Initialize(Rollshot::Combat::IUnitHp& unitHp);

    Engine::UI::Slider* Slider() const { return slider; }
    Engine::UI::Text* HealthText() const { return healthText; }

private:
    void Refresh();

    Engine::UI::Slider* slider = nullptr;
    Engine::UI::Text* healthText = nullptr;
    Rollshot::Combat::IUnitHp* _unitHp = nullptr;
    Engine::Subscription _subscription;
};

}  // namespace Rollshot::UI
