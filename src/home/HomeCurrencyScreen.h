#pragma once

#include "engine/core/Reflection.h"
#include "src/composition/InjectionTable.h"
#include "src/ui/UIScreen.h"

namespace Rollshot::Data {
class CurrencyModel;
}
namespace Rollshot::UI {
class CurrencyBar;
}

namespace Rollshot::Home {

// The player's coins over the home screen, kept current as the wallet changes.
class HomeCurrencyScreen : public Rollshot::UI::UIScreen<> {
public:
    Rollshot::UI::CurrencyBar* coinCurrencyBar = nullptr;

    static void DeclareFields(Engine::FieldTable<HomeCurrencyScreen>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<HomeCurrencyScreen>& t);

    void Start() override;

private:
    Rollshot::Data::CurrencyModel* _currencyModel = nullptr;
};

}  // namespace Rollshot::Home
