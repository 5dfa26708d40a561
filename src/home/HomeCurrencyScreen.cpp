#include "src/home/HomeCurrencyScreen.h"

#include <cmath>

#include "engine/ui/Text.h"
#include "src/data/CurrencyData.h"
#include "src/data/CurrencyModel.h"

namespace Rollshot::Home {

void HomeCurrencyScreen::DeclareFields(Engine::FieldTable<HomeCurrencyScreen>& f) {
    f.Field("coinText", &HomeCurrencyScreen::coinText);
    f.Field("currency", &HomeCurrencyScreen::currency);
}

void HomeCurrencyScreen::DeclareInjections(
    Rollshot::Composition::InjectionTable<HomeCurrencyScreen>& t) {
    t.Field(&HomeCurrencyScreen::_currencyModel);
}

void HomeCurrencyScreen::Start() {
    if (!_currencyModel || !currency) {
        return;
    }
    _changed = _currencyModel->OnCurrencyChanged().Subscribe(
        [this](const std::string& uid) { Refresh(uid); });
    Refresh(currency->Uid());
}

void HomeCurrencyScreen::Refresh(const std::string& uid) {
    if (!coinText || uid != currency->Uid()) {
        return;
    }
    coinText->SetFormatted(
        static_cast<long long>(std::floor(_currencyModel->GetValue(currency->Uid()))));
}

}  // namespace Rollshot::Home
