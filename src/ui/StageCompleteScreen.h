#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "src/composition/InjectionTable.h"
#include "src/ui/UIScreen.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI
namespace Rollshot::Combat {
class HeroInfo;
}
namespace Rollshot::Data {
class CurrencyData;
class CurrencyModel;
}  // namespace Rollshot::Data

namespace Rollshot::UI {

class CurrencyBar;

// What the end-of-run screens share: the coins gained in the run (a label authored as a format,
// {0} the amount and {1} the currency's inline sprite) and the player's total in a live bar.
class RunResultScreen : public UIScreen<> {
public:
    Engine::Event<> OnContinue;

    Engine::UI::Button* ContinueButton() const { return continueButton; }
    Engine::UI::Text* CurrencyGainText() const { return currencyGainText; }
    CurrencyBar* TotalCurrencyBar() const { return currencyBar; }

    static void DeclareFields(Engine::FieldTable<RunResultScreen>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<RunResultScreen>& t);

    void Start() override;

protected:
    void OnCreated() override;
    void OnOpened() override;

    Rollshot::Data::CurrencyModel* _currencyModel = nullptr;
    Rollshot::Combat::HeroInfo* _heroInfo = nullptr;
    Engine::UI::Button* continueButton = nullptr;
    CurrencyBar* currencyBar = nullptr;
    Engine::UI::Text* currencyGainText = nullptr;
    const Rollshot::Data::CurrencyData* currencyData = nullptr;
    std::string _currencyGainLabel;

private:
    Engine::Subscription _continue;
};

class StageCompleteScreen : public RunResultScreen {
public:
    static void DeclareFields(Engine::FieldTable<StageCompleteScreen>& f) {
        f.Base<RunResultScreen>();
    }
    static void DeclareInjections(Rollshot::Composition::InjectionTable<StageCompleteScreen>& t) {
        t.Base<RunResultScreen>();
    }
};

// Also offers to revive the hero.
class GameOverScreen : public RunResultScreen {
public:
    static void DeclareFields(Engine::FieldTable<GameOverScreen>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<GameOverScreen>& t) {
        t.Base<RunResultScreen>();
    }

    Engine::Event<> OnRevive;

    Engine::UI::Button* ReviveButton() const { return reviveButton; }

protected:
    void OnCreated() override;

private:
    Engine::UI::Button* reviveButton = nullptr;
    Engine::Subscription _revive;
};

}  // namespace Rollshot::UI
