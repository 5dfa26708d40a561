/*
 * Declares a component that combines authored references (the badge object, the hero list and the
 * currency) with injected models. Its two subscriptions, made in Start and dropped in OnDestroy,
 * share one private check that switches the badge.
 */
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "src/composition/InjectionTable.h"

namespace Engine {
class SceneObject;
}
namespace Rollshot::Data {
class CurrencyData;
class CurrencyModel;
class PlayerModel;
}  // namespace Rollshot::Data
namespace Rollshot::Combat {
class HeroConfigData;
}

namespace Rollshot::Home {

// A badge shown while the wallet can pay for at least one owned hero's next level.
class UpgradeBadgeController : public Engine::Component {
public:
    Engine::SceneObject* badge = nullptr;
    const Rollshot::Combat::HeroConfigData* heroConfigData = nullptr;
    const Rollshot::Data::CurrencyData* upgradeCurrencyCost = nullptr;

    static void DeclareFields(Engine::FieldTable<UpgradeBadgeController>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<UpgradeBadgeController>& t);

    void Start() override;
    void OnDestroy() override;

private:
    // Takes the uid of the currency that changed; callers wanting an unconditional check pass the
    // uid of upgradeCurrencyCost.
    void Refresh(const std::string& uid);

    Rollshot::Data::PlayerModel* _playerModel = nullptr;
    Rollshot::Data::CurrencyModel* _currencyModel = nullptr;
    // The handlers capture this, so they must not outlive the component.
    Engine::Subscription _changed;
    Engine::Subscription _levelChanged;
};

}  // namespace Rollshot::Home
