/*
 * Passes the button clicks of the end-of-run screens on as events and shows what the run earned.
 * OnCreated wires the buttons and saves the authored label before the first open, Start binds the
 * bar to the injected currency model, and each open formats the saved label with the gain read at
 * that moment.
 */
#include "src/ui/StageCompleteScreen.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFormat.h"
#include "src/data/CurrencyData.h"
#include "src/data/CurrencyModel.h"
#include "src/gameplay/combat/HeroInfo.h"
#include "src/ui/CurrencyBar.h"

namespace Rollshot::UI {

void RunResultScreen::DeclareFields(Engine::FieldTable<RunResultScreen>& f) {
    f.Field("continueButton", &RunResultScreen::continueButton);
    f.Field("currencyBar", &RunResultScreen::currencyBar);
    f.Field("currencyGainText", &RunResultScreen::currencyGainText);
    f.Field("currencyData", &RunResultScreen::currencyData);
}

void RunResultScreen::DeclareInjections(Rollshot::Composition::InjectionTable<RunResultScreen>& t) {
    t.Field(&RunResultScreen::_currencyModel);
    t.Field(&RunResultScreen::_heroInfo);
}

void RunResultScreen::OnCreated() {
    if (continueButton) {
        _continue = continueButton->onClick.Subscribe([this] { OnContinue.Raise(); });
    }
    // OnOpened overwrites the text, so the authored format is saved here; formatting the shown
    // text again on a later open would find no placeholders.
    if (currencyGainText) {
        _currencyGainLabel = currencyGainText->text;
    }
}

void RunResultScreen::Start() {
    if (currencyBar && _currencyModel) {
        currencyBar->Initialize(*_currencyModel);
    }
}

void RunResultScreen::OnOpened() {
    if (!currencyGainText || !currencyData || !_heroInfo) {
        return;
    }
    // The gain is read from the hero's own currency model; the injected _currencyModel only feeds
    // the bar.
    float gained = _heroInfo->CurrencyModel().GetValue(currencyData->Uid());
    currencyGainText->SetText(
        Engine::UI::FormatLabel(_currencyGainLabel, gained, currencyData->FontSpriteName()));
}

void GameOverScreen::DeclareFields(Engine::FieldTable<GameOverScreen>& f) {
    f.Base<RunResultScreen>();
    f.Field("reviveButton", &GameOverScreen::reviveButton);
}

void GameOverScreen::OnCreated() {
    // Without this call the continue button would raise nothing and the label format would stay
    // empty.
    RunResultScreen::OnCreated();
    if (reviveButton) {
        _revive = reviveButton->onClick.Subscribe([this] { OnRevive.Raise(); });
    }
}

}  // namespace Rollshot::UI
