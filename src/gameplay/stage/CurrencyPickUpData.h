#pragma once

#include "src/gameplay/combat/IncrementalProgressionData.h"
#include "src/gameplay/stage/PickUpData.h"

namespace Rollshot::Data {
class CurrencyData;
}

namespace Rollshot::Stage {

// A pick-up worth an amount of a currency that grows with the stage index.
class CurrencyPickUpData : public PickUpData {
public:
    static void DeclareFields(Engine::FieldTable<CurrencyPickUpData>& f);

    const Rollshot::Data::CurrencyData* CurrencyData() const { return _currencyData; }
    const Rollshot::Combat::IncrementalProgressionData& Value() const { return _value; }

private:
    const Rollshot::Data::CurrencyData* _currencyData = nullptr;
    Rollshot::Combat::IncrementalProgressionData _value;
};

}  // namespace Rollshot::Stage
