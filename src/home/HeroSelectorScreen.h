#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "src/composition/InjectionTable.h"
#include "src/ui/UIScreen.h"

namespace Engine {
class Transform;
namespace UI {
class Button;
class Text;
}  // namespace UI
}  // namespace Engine
namespace Rollshot::Data {
class CurrencyData;
class CurrencyModel;
class PlayerModel;
}  // namespace Rollshot::Data
namespace Rollshot::Combat {
class HeroConfigData;
class HeroData;
}  // namespace Rollshot::Combat

namespace Rollshot::Home {

class HeroPreviewController;
class HeroStatController;

// Every configured hero as a tile, the focused one in the stat panel: focus a hero, select it
// for the next run, upgrade it with coins.
class HeroSelectorScreen : public Rollshot::UI::UIScreen<> {
public:
    // Raised with every hero the stat panel shows.
    Engine::Event<const Rollshot::Combat::HeroData&> OnHeroFocused;

    HeroStatController* heroStatController = nullptr;
    const HeroPreviewController* heroPreviewTemplate = nullptr;
    Engine::Transform* container = nullptr;
    const Rollshot::Combat::HeroConfigData* heroConfigData = nullptr;
    Engine::UI::Button* closeButton = nullptr;
    // {0} = heroes owned, {1} = heroes configured.
    Engine::UI::Text* heroCountText = nullptr;
    // The currency whose balance drives the tiles' upgrade badges.
    const Rollshot::Data::CurrencyData* levelUpCurrency = nullptr;

    static void DeclareFields(Engine::FieldTable<HeroSelectorScreen>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<HeroSelectorScreen>& t);

    const Rollshot::Combat::HeroData* FocusedHero() const { return _focusedHero; }
    HeroPreviewController* PreviewOf(const Rollshot::Combat::HeroData& hero) const;
    // The configured hero's tile, as the player taps it.
    void ClickPreview(const Rollshot::Combat::HeroData& hero);

protected:
    void OnCreated() override;
    void OnOpened() override;

private:
    void Refresh();
    void RefreshPreviews();
    void FocusOn(const Rollshot::Combat::HeroData& hero);
    int GetLevelUpCost(const Rollshot::Combat::HeroData& hero) const;
    bool IsLocked(const Rollshot::Combat::HeroData& hero) const;
    void OnSelected();
    void OnLevelUp();

    Rollshot::Data::PlayerModel* _playerModel = nullptr;
    Rollshot::Data::CurrencyModel* _currencyModel = nullptr;
    std::map<const Rollshot::Combat::HeroData*, HeroPreviewController*> _heroPreviews;
    const Rollshot::Combat::HeroData* _focusedHero = nullptr;
    std::string _heroCountLabel;
    std::vector<Engine::Subscription> _subscriptions;
};

}  // namespace Rollshot::Home
