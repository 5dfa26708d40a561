#include "src/gameplay/stage/CurrencyPickUpCommand.h"

#include <cmath>
#include <stdexcept>

#include "src/data/CurrencyData.h"
#include "src/gameplay/combat/HeroInfo.h"
#include "src/gameplay/stage/CurrencyPickUpData.h"
#include "src/gameplay/stage/GameInfo.h"

namespace Rollshot::Stage {

void CurrencyPickUpCommand::DeclareInjections(
    Rollshot::Composition::InjectionTable<CurrencyPickUpCommand>& t) {
    t.Field(&CurrencyPickUpCommand::_heroInfo);
    t.Field(&CurrencyPickUpCommand::_gameInfo);
}

void CurrencyPickUpCommand::OnPickUp(const PickUpData& pickUpData) {
    const auto* currency = dynamic_cast<const CurrencyPickUpData*>(&pickUpData);
    if (!currency) {
        return;
    }
    if (!currency->CurrencyData()) {
        throw std::logic_error("CurrencyPickUpData " + currency->AssetPath() +
                               " names no CurrencyData to credit");
    }
    const Rollshot::Combat::IncrementalProgressionData& value = currency->Value();
    float amount =
        value.BaseValue *
        std::pow(value.Coeff, static_cast<float>(_gameInfo ? _gameInfo->SelectedStageIndex() : 0));
    _heroInfo->CurrencyModel().ChangeCurrency(currency->CurrencyData()->Uid(), amount);
}

}  // namespace Rollshot::Stage
