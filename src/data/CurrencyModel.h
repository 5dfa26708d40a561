#pragma once

#include <string>

#include "src/data/CurrencySave.h"
#include "src/data/ICurrencyInfo.h"
#include "src/data/ISavable.h"

namespace Rollshot::Data {

// Balances of named currencies. An id never used has balance 0; there is no lower or upper bound.
class CurrencyModel final : public ISavable, public ICurrencyInfo {
public:
    CurrencyModel() = default;
    CurrencyModel(const CurrencyModel&) = delete;
    CurrencyModel& operator=(const CurrencyModel&) = delete;

    Engine::Event<>& OnChanged() override { return _onChanged; }
    Engine::Event<const std::string&>& OnCurrencyChanged() override { return _onCurrencyChanged; }

    const ICurrencySave& CurrencySave() const { return _save; }
    ::Rollshot::Data::Save& Save() override { return _save; }

    // Stores 0 for an id never used, without an event; the entry is written with the next save.
    float GetValue(const std::string& uid) override;
    // Adds `delta` (negative to spend), then raises OnCurrencyChanged and OnChanged. A change
    // that would leave a balance that is not a finite number is refused and logged: such a
    // balance cannot be stored.
    void ChangeCurrency(const std::string& uid, float delta) override;

private:
    ::Rollshot::Data::CurrencySave _save = ::Rollshot::Data::CurrencySave::Default();
    Engine::Event<> _onChanged;
    Engine::Event<const std::string&> _onCurrencyChanged;
};

}  // namespace Rollshot::Data
