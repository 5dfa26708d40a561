#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace Engine {
class SceneObject;
namespace UI {
class Button;
class Image;
class Text;
}  // namespace UI
}  // namespace Engine
namespace Rollshot::Data {
class CurrencyData;
}

namespace Rollshot::Home {

// The detail panel of the focused hero in the selector. The level, cost, unlock and attack
// labels' authored texts are the formats they are filled with (kept by the labels themselves).
class HeroStatController : public Engine::Component {
public:
    Engine::Event<> OnLevelUp;
    Engine::Event<> OnSelected;

    Engine::UI::Text* nameText = nullptr;
    Engine::UI::Text* levelUpCostText = nullptr;
    Engine::UI::Text* levelText = nullptr;
    Engine::UI::Text* unlockText = nullptr;
    Engine::UI::Text* attackPowerText = nullptr;
    Engine::UI::Text* healthText = nullptr;
    Engine::UI::Button* levelUpButton = nullptr;
    Engine::UI::Button* selectButton = nullptr;
    // The select and level-up buttons sit in the unlocked group, hidden for a locked hero.
    Engine::SceneObject* unlockedGroup = nullptr;
    Engine::SceneObject* lockedGroup = nullptr;
    std::vector<Engine::UI::Image*> portraitImages;

    static void DeclareFields(Engine::FieldTable<HeroStatController>& f);

    void OnCreate() override;

    void SetPortrait(const std::string& sprite);
    void SetName(const std::string& value);
    void SetLevel(int value);
    void SetSelected(bool value);
    void SetLevelUpCost(const Rollshot::Data::CurrencyData* currencyData, int value);
    void SetLevelUpEnabled(bool value);
    void SetUnlocked(bool value);
    void SetUnlockedStageIndex(int value);
    void SetHealth(float value);
    void SetAttackPower(int value, int addedValue);
    void SetAttackPower(int value);

private:
    Engine::Subscription _levelUpClick;
    Engine::Subscription _selectClick;
};

}  // namespace Rollshot::Home
