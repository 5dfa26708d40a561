#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace Engine::UI {
class Text;
}
namespace Rollshot::Data {
class CurrencyData;
class ICurrencyInfo;
}  // namespace Rollshot::Data

namespace Rollshot::UI {

// One currency's amount as a label, kept up to date with the wallet it is bound to.
class CurrencyBar : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<CurrencyBar>& f);

    // Binds the bar to `currencyInfo` (replacing an earlier binding) and shows its amount.
    void Initialize(Rollshot::Data::ICurrencyInfo& currencyInfo);

    Engine::UI::Text* CurrencyText() const { return currencyText; }

private:
    void Refresh();

    Engine::UI::Text* currencyText = nullptr;
    const Rollshot::Data::CurrencyData* currencyData = nullptr;
    Rollshot::Data::ICurrencyInfo* _currencyInfo = nullptr;
    Engine::Subscription _subscription;
};

}  // namespace Rollshot::UI
