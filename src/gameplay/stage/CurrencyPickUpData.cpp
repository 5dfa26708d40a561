#include "src/gameplay/stage/CurrencyPickUpData.h"

#include "src/data/CurrencyData.h"

namespace Rollshot::Stage {

void CurrencyPickUpData::DeclareFields(Engine::FieldTable<CurrencyPickUpData>& f) {
    f.Base<PickUpData>();
    f.Field("CurrencyData", &CurrencyPickUpData::_currencyData);
    f.Field("Value", &CurrencyPickUpData::_value);
}

}  // namespace Rollshot::Stage
