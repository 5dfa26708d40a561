#pragma once

#include <map>
#include <ranges>
#include <string>
#include <utility>

#include "src/data/Save.h"

namespace Rollshot::Data {

// The balances of a currency model, read-only.
class ICurrencySave {
public:
    virtual ~ICurrencySave() = default;
    // (id, balance) pairs in the map's order.
    virtual const std::map<std::string, float>& GetCurrencies() const = 0;
};

// Balances by currency id, stored in "currencies" as {"Currencies":{"coin":120.0}}.
class CurrencySave final : public Rollshot::Data::Save, public ICurrencySave {
public:
    static CurrencySave Default() { return CurrencySave(); }

    const std::map<std::string, float>& GetCurrencies() const override { return Currencies; }

    std::map<std::string, float> Currencies;

protected:
    void WriteMembers(Rollshot::Data::SaveJson& object) const override;
    void ReadMembers(const nlohmann::json& object) override;

private:
    CurrencySave() = default;
};

}  // namespace Rollshot::Data
