/*
 * Shows or hides a badge depending on whether the balance of one currency covers the next level of
 * an owned hero. Start subscribes to the currency and player models, and both subscriptions end in
 * Refresh, which works the answer out afresh from the models' current values instead of keeping a
 * result. OnDestroy drops the subscriptions.
 */
#include "src/home/UpgradeBadgeController.h"

#include "engine/core/SceneObject.h"
#include "src/data/CurrencyData.h"
#include "src/data/CurrencyModel.h"
#include "src/data/PlayerModel.h"
#include "src/gameplay/combat/HeroConfigData.h"
#include "src/gameplay/combat/HeroData.h"
#include "src/home/HeroUpgrade.h"

namespace Rollshot::Home {

void UpgradeBadgeController::DeclareFields(Engine::FieldTable<UpgradeBadgeController>& f) {
    f.Field("badge", &UpgradeBadgeController::badge);
    f.Field("heroConfigData", &UpgradeBadgeController::heroConfigData);
    f.Field("upgradeCurrencyCost", &UpgradeBadgeController::upgradeCurrencyCost);
}

void UpgradeBadgeController::DeclareInjections(
    Rollshot::Composition::InjectionTable<UpgradeBadgeController>& t) {
    t.Field(&UpgradeBadgeController::_playerModel);
    t.Field(&UpgradeBadgeController::_currencyModel);
}

void UpgradeBadgeController::Start() {
    // With either of these null nothing is subscribed, so Refresh never runs and can use both
    // unchecked.
    if (!_currencyModel || !upgradeCurrencyCost) {
        return;
    }
    _changed = _currencyModel->OnCurrencyChanged().Subscribe(
        [this](const std::string& uid) { Refresh(uid); });
    // A paid level changes the wallet before the level: without this the badge would judge the
    // new balance against the old level's cost.
    if (_playerModel) {
        _levelChanged =
            _playerModel->OnChanged().Subscribe([this] { Refresh(upgradeCurrencyCost->Uid()); });
    }
    // Sets the badge from the present balance instead of waiting for a first change.
    Refresh(upgradeCurrencyCost->Uid());
}

void UpgradeBadgeController::OnDestroy() {
    _changed = {};
    _levelChanged = {};
}

void UpgradeBadgeController::Refresh(const std::string& uid) {
    // Changes to other currencies stop here; with a reference missing the badge keeps its current
    // state.
    if (uid != upgradeCurrencyCost->Uid() || !badge || !heroConfigData || !_playerModel) {
        return;
    }
    const float balance = _currencyModel->GetValue(upgradeCurrencyCost->Uid());
    bool affordable = false;
    for (const Rollshot::Combat::HeroData* hero : heroConfigData->Heroes()) {
        const auto* save = _playerModel->GetHero(hero->Uid());
        // Heroes without a save are skipped. An exact match counts: a cost of 100 with a balance
        // of 100 shows the badge.
        if (save && static_cast<float>(HeroUpgrade::LevelUpCost(*hero, save->Level())) <= balance) {
            affordable = true;
            break;
        }
    }
    badge->SetActive(affordable);
}

}  // namespace Rollshot::Home
