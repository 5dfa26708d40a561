/*
 * Hands the injected currency model to the coin bar in Start, so injection has to be done by then.
 */
#include "src/home/HomeCurrencyScreen.h"

#include "src/data/CurrencyModel.h"
#include "src/ui/CurrencyBar.h"

namespace Rollshot::Home {

void HomeCurrencyScreen::DeclareFields(Engine::FieldTable<HomeCurrencyScreen>& f) {
    f.Field("coinCurrencyBar", &HomeCurrencyScreen::coinCurrencyBar);
}

void HomeCurrencyScreen::DeclareInjections(
    Rollshot::Composition::InjectionTable<HomeCurrencyScreen>& t) {
    t.Field(&HomeCurrencyScreen::_currencyModel);
}

void HomeCurrencyScreen::Start() {
    // With either one absent the screen still opens, and the bar is left uninitialized.
    if (coinCurrencyBar && _currencyModel) {
        coinCurrencyBar->Initialize(*_currencyModel);
    }
}

}  // namespace Rollshot::Home
