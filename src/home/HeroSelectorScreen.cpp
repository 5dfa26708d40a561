#include "src/home/HeroSelectorScreen.h"

#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/data/CurrencyData.h"
#include "src/data/CurrencyModel.h"
#include "src/data/PlayerModel.h"
#include "src/gameplay/combat/HeroConfigData.h"
#include "src/gameplay/combat/HeroData.h"
#include "src/home/HeroPreviewController.h"
#include "src/home/HeroStatController.h"
#include "src/home/HeroUpgrade.h"
#include "src/toolbox/TransformUtils.h"

namespace Rollshot::Home {

using Rollshot::Combat::HeroData;

void HeroSelectorScreen::DeclareFields(Engine::FieldTable<HeroSelectorScreen>& f) {
    f.Field("heroStatController", &HeroSelectorScreen::heroStatController);
    f.Field("heroPreviewTemplate", &HeroSelectorScreen::heroPreviewTemplate);
    f.Field("container", &HeroSelectorScreen::container);
    f.Field("heroConfigData", &HeroSelectorScreen::heroConfigData);
    f.Field("closeButton", &HeroSelectorScreen::closeButton);
    f.Field("heroCountText", &HeroSelectorScreen::heroCountText);
    f.Field("levelUpCurrency", &HeroSelectorScreen::levelUpCurrency);
}

void HeroSelectorScreen::DeclareInjections(
    Rollshot::Composition::InjectionTable<HeroSelectorScreen>& t) {
    t.Field(&HeroSelectorScreen::_playerModel);
    t.Field(&HeroSelectorScreen::_currencyModel);
}

HeroPreviewController* HeroSelectorScreen::PreviewOf(const HeroData& hero) const {
    auto it = _heroPreviews.find(&hero);
    return it == _heroPreviews.end() ? nullptr : it->second;
}

void HeroSelectorScreen::ClickPreview(const HeroData& hero) {
    if (HeroPreviewController* preview = PreviewOf(hero)) {
        preview->OnClicked.Raise();
    }
}

void HeroSelectorScreen::OnCreated() {
    if (heroCountText) {
        _heroCountLabel = heroCountText->text;
    }
    if (!heroConfigData || !heroStatController || !heroPreviewTemplate || !container ||
        !_playerModel || !_currencyModel) {
        throw std::logic_error(
            "HeroSelectorScreen: heroConfigData, heroStatController, heroPreviewTemplate, "
            "container and the injected player and wallet are required");
    }
    const auto& selectedUid = _playerModel->PlayerSave().SelectedHero();
    _focusedHero = selectedUid ? heroConfigData->GetHero(*selectedUid) : nullptr;
    if (!_focusedHero && !heroConfigData->Heroes().empty()) {
        // A selection that names no configured hero still shows someone.
        _focusedHero = heroConfigData->Heroes().front();
    }
    if (closeButton) {
        _subscriptions.push_back(closeButton->onClick.Subscribe([this] { Close(); }));
    }
    _subscriptions.push_back(heroStatController->OnSelected.Subscribe([this] { OnSelected(); }));
    _subscriptions.push_back(heroStatController->OnLevelUp.Subscribe([this] { OnLevelUp(); }));

    Rollshot::Toolbox::TransformUtils::RemoveAllChildren(*container);
    _heroPreviews.clear();
    for (const HeroData* hero : heroConfigData->Heroes()) {
        auto& preview = Engine::Runtime::Instance().Instantiate(*heroPreviewTemplate, container);
        _subscriptions.push_back(preview.OnClicked.Subscribe([this, hero] {
            if (hero == _focusedHero) {
                return;
            }
            FocusOn(*hero);
            RefreshPreviews();
        }));
        preview.SetName(hero->HeroName);
        preview.SetIcon(hero->Portrait);
        _heroPreviews[hero] = &preview;
    }
}

void HeroSelectorScreen::OnOpened() {
    Refresh();
}

bool HeroSelectorScreen::IsLocked(const HeroData& hero) const {
    return _playerModel->PlayerSave().TopStageIndex() < hero.UnlockStageIndex;
}

int HeroSelectorScreen::GetLevelUpCost(const HeroData& hero) const {
    const auto* save = _playerModel->GetHero(hero.Uid());
    return HeroUpgrade::LevelUpCost(hero, save ? save->Level() : 1);
}

void HeroSelectorScreen::Refresh() {
    int owned = 0;
    for (const HeroData* hero : heroConfigData->Heroes()) {
        owned += _playerModel->GetHero(hero->Uid()) != nullptr;
    }
    if (heroCountText) {
        heroCountText->text = Engine::UI::FormatLabel(
            _heroCountLabel, owned, static_cast<int>(heroConfigData->Heroes().size()));
    }
    RefreshPreviews();
    if (_focusedHero) {
        FocusOn(*_focusedHero);
    }
}

void HeroSelectorScreen::RefreshPreviews() {
    const auto& selected = _playerModel->PlayerSave().SelectedHero();
    for (const HeroData* hero : heroConfigData->Heroes()) {
        HeroPreviewController* preview = PreviewOf(*hero);
        if (!preview) {
            continue;
        }
        const bool locked = IsLocked(*hero);
        preview->SetUnlocked(!locked);
        if (const auto* save = _playerModel->GetHero(hero->Uid())) {
            preview->SetLevel(save->Level());
            const float balance =
                levelUpCurrency ? _currencyModel->GetValue(levelUpCurrency->Uid()) : 0.0f;
            preview->SetUpgradeBadgeVisible(balance >= static_cast<float>(GetLevelUpCost(*hero)));
        } else {
            preview->SetUpgradeBadgeVisible(false);
        }
        const int state = (locked ? 2 : 0) + (hero != _focusedHero ? 1 : 0);
        preview->SetFocusState(static_cast<HeroPreviewController::FocusState>(state));
        preview->SetSelected(selected && *selected == hero->Uid());
    }
}

void HeroSelectorScreen::FocusOn(const HeroData& hero) {
    _focusedHero = &hero;
    heroStatController->SetName(hero.HeroName);
    const auto& selected = _playerModel->PlayerSave().SelectedHero();
    heroStatController->SetSelected(selected && *selected == hero.Uid());
    heroStatController->SetPortrait(hero.Portrait);
    if (const auto* save = _playerModel->GetHero(hero.Uid())) {
        const int level = save->Level();
        const int cost = GetLevelUpCost(hero);
        heroStatController->SetLevel(level);
        heroStatController->SetLevelUpCost(hero.LevelUpCostCurrency, cost);
        const float balance = hero.LevelUpCostCurrency
                                  ? _currencyModel->GetValue(hero.LevelUpCostCurrency->Uid())
                                  : 0.0f;
        const bool affordable = balance >= static_cast<float>(cost);
        heroStatController->SetLevelUpEnabled(affordable);
        heroStatController->SetHealth(hero.BaseHp);
        const int power = HeroUpgrade::ShownAttackPower(hero, level);
        if (affordable) {
            heroStatController->SetAttackPower(power,
                                               HeroUpgrade::ShownAttackPowerGain(hero, level));
        } else {
            heroStatController->SetAttackPower(power);
        }
    }
    heroStatController->SetUnlocked(!IsLocked(hero));
    heroStatController->SetUnlockedStageIndex(hero.UnlockStageIndex);
    OnHeroFocused.Raise(hero);
}

void HeroSelectorScreen::OnSelected() {
    if (!_focusedHero) {
        return;
    }
    _playerModel->ChangeSelectedHero(_focusedHero->Uid());
    RefreshPreviews();
    if (heroStatController->selectButton) {
        heroStatController->selectButton->interactable = false;
    }
}

void HeroSelectorScreen::OnLevelUp() {
    const auto* save = _focusedHero ? _playerModel->GetHero(_focusedHero->Uid()) : nullptr;
    if (!save || !_focusedHero->LevelUpCostCurrency) {
        return;
    }
    const int level = save->Level();
    const int cost = GetLevelUpCost(*_focusedHero);
    // The wallet first: its listeners still see the old level.
    _currencyModel->ChangeCurrency(_focusedHero->LevelUpCostCurrency->Uid(),
                                   -static_cast<float>(cost));
    _playerModel->SetHeroLevel(_focusedHero->Uid(), level + 1);
    Refresh();
}

}  // namespace Rollshot::Home
