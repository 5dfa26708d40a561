/*
 * Shows one currency's amount. Initialize binds the source and draws once; later change events
 * redraw through Refresh, which reads the amount anew.
 */
#include "src/ui/CurrencyBar.h"

#include "engine/ui/Text.h"
#include "engine/ui/TextFormat.h"
#include "src/data/CurrencyData.h"
#include "src/data/ICurrencyInfo.h"

namespace Rollshot::UI {

void CurrencyBar::DeclareFields(Engine::FieldTable<CurrencyBar>& f) {
    f.Field("currencyText", &CurrencyBar::currencyText);
    f.Field("currencyData", &CurrencyBar::currencyData);
}

void CurrencyBar::Initialize(Rollshot::Data::ICurrencyInfo& currencyInfo) {
    _currencyInfo = &currencyInfo;
    _subscription = currencyInfo.OnCurrencyChanged().Subscribe([this](const std::string& uid) {
        // The event reports every currency by uid, so changes to others are skipped.
        if (currencyData && uid == currencyData->Uid()) {
            Refresh();
        }
    });
    // The event only tells of later changes, so the present amount is drawn here.
    Refresh();
}

void CurrencyBar::Refresh() {
    if (!currencyText || !currencyData || !_currencyInfo) {
        return;
    }
    currencyText->SetText(
        Engine::UI::FormatLabel("{0}", _currencyInfo->GetValue(currencyData->Uid())));
}

}  // namespace Rollshot::UI
