#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "src/composition/InjectionTable.h"
#include "src/ui/UIScreen.h"

namespace Engine::UI {
class Text;
}
namespace Rollshot::Data {
class CurrencyData;
class CurrencyModel;
}  // namespace Rollshot::Data

namespace Rollshot::Home {

// The player's coins over the home screen: `coinText` shows the balance of `currency` through
// its authored format ({0} = the balance), kept current as the wallet changes.
class HomeCurrencyScreen : public Rollshot::UI::UIScreen<> {
public:
    Engine::UI::Text* coinText = nullptr;
    const Rollshot::Data::CurrencyData* currency = nullptr;

    static void DeclareFields(Engine::FieldTable<HomeCurrencyScreen>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<HomeCurrencyScreen>& t);

    void Start() override;

private:
    void Refresh(const std::string& uid);

    Rollshot::Data::CurrencyModel* _currencyModel = nullptr;
    Engine::Subscription _changed;
};

}  // namespace Rollshot::Home
