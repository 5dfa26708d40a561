/*
 * Converts the balance map to and from one JSON object keyed by currency id.
 */
#include "src/data/CurrencySave.h"

namespace Rollshot::Data {

using namespace Rollshot::Data;

void CurrencySave::WriteMembers(SaveJson& object) const {
    SaveJson currencies = SaveJson::object();
    for (const auto& [id, balance] : Currencies) {
        currencies[id] = StoredFloat(balance);
    }
    object["Currencies"] = std::move(currencies);
}

void CurrencySave::ReadMembers(const nlohmann::json& object) {
    auto it = object.find("Currencies");
    // A record without this member leaves the current balances as they are.
    if (it == object.end()) {
        return;
    }
    // Filled apart and moved in at the end, so a throw midway leaves the old balances whole.
    std::map<std::string, float> currencies;
    for (const auto& [id, balance] : SaveValue::ReadObject(*it, "Currencies").items()) {
        currencies.emplace(id, SaveValue::ReadFloat(balance, SaveValue::Member("Currencies", id)));
    }
    Currencies = std::move(currencies);
}

}  // namespace Rollshot::Data
