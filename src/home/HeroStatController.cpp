#include "src/home/HeroStatController.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/data/CurrencyData.h"

namespace Rollshot::Home {

void HeroStatController::DeclareFields(Engine::FieldTable<HeroStatController>& f) {
    f.Field("nameText", &HeroStatController::nameText);
    f.Field("levelUpCostText", &HeroStatController::levelUpCostText);
    f.Field("levelText", &HeroStatController::levelText);
    f.Field("unlockText", &HeroStatController::unlockText);
    f.Field("attackPowerText", &HeroStatController::attackPowerText);
    f.Field("healthText", &HeroStatController::healthText);
    f.Field("levelUpButton", &HeroStatController::levelUpButton);
    f.Field("selectButton", &HeroStatController::selectButton);
    f.Field("unlockedGroup", &HeroStatController::unlockedGroup);
    f.Field("lockedGroup", &HeroStatController::lockedGroup);
    f.Field("portraitImages", &HeroStatController::portraitImages);
}

void HeroStatController::OnCreate() {
    if (levelUpButton) {
        _levelUpClick = levelUpButton->onClick.Subscribe([this] { OnLevelUp.Raise(); });
    }
    if (selectButton) {
        _selectClick = selectButton->onClick.Subscribe([this] { OnSelected.Raise(); });
    }
}

void HeroStatController::SetPortrait(const std::string& sprite) {
    for (Engine::UI::Image* image : portraitImages) {
        if (image) {
            image->SetSprite(sprite);
        }
    }
}

void HeroStatController::SetName(const std::string& value) {
    if (nameText) {
        nameText->text = value;
    }
}

void HeroStatController::SetLevel(int value) {
    if (levelText) {
        levelText->SetFormatted(value);
    }
}

void HeroStatController::SetSelected(bool value) {
    // The selected hero cannot be selected again.
    if (selectButton) {
        selectButton->interactable = !value;
    }
}

void HeroStatController::SetLevelUpCost(const Rollshot::Data::CurrencyData* currencyData,
                                        int value) {
    if (levelUpCostText) {
        levelUpCostText->SetFormatted(currencyData ? currencyData->FontSpriteName() : std::string(),
                                      value);
    }
}

void HeroStatController::SetLevelUpEnabled(bool value) {
    if (levelUpButton) {
        levelUpButton->interactable = value;
    }
}

void HeroStatController::SetUnlocked(bool value) {
    if (unlockedGroup) {
        unlockedGroup->SetActive(value);
    }
    if (lockedGroup) {
        lockedGroup->SetActive(!value);
    }
}

void HeroStatController::SetUnlockedStageIndex(int value) {
    if (unlockText) {
        unlockText->SetFormatted(value + 1);
    }
}

void HeroStatController::SetHealth(float value) {
    if (healthText) {
        healthText->text = Engine::UI::FormatLabel("{0}", value);
    }
}

void HeroStatController::SetAttackPower(int value, int addedValue) {
    if (attackPowerText) {
        attackPowerText->SetFormatted(value, Engine::UI::FormatLabel("+{0}", addedValue));
    }
}

void HeroStatController::SetAttackPower(int value) {
    if (attackPowerText) {
        attackPowerText->SetFormatted(value, std::string());
    }
}

}  // namespace Rollshot::Home
