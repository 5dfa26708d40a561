#include "src/ui/HealthSliderBar.h"

#include <charconv>
#include <cmath>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/gameplay/combat/IUnitHp.h"

namespace Rollshot::UI {

void HealthSliderBar::DeclareFields(Engine::FieldTable<HealthSliderBar>& f) {
    f.Field("slider", &HealthSliderBar::slider);
    f.Field("healthText", &HealthSliderBar::healthText);
}

void HealthSliderBar::Initialize(Rollshot::Combat::IUnitHp& unitHp) {
    _unitHp = &unitHp;
    _subscription = unitHp.OnHpChanged().Subscribe([this] { Refresh(); });
    Refresh();
}

void HealthSliderBar::Refresh() {
    float hp = _unitHp->Hp();
    float maxHp = _unitHp->MaxHp();
    if (slider) {
        slider->SetValueWithoutNotify(maxHp > 0 ? hp / maxHp : 0);
    }
    if (healthText) {
        // Written in place: every hit of every enemy lands here.
        char digits[24];
        auto end =
            std::to_chars(digits, digits + sizeof digits, static_cast<long long>(std::ceil(hp)))
                .ptr;
        healthText->text.assign(digits, end);
    }
}

}  // namespace Rollshot::UI
