/*
 * Keeps balances in the save object itself, so each change is already in what gets written.
 */
#include "src/data/CurrencyModel.h"

#include <cmath>

#include "engine/core/Log.h"

namespace Rollshot::Data {

float CurrencyModel::GetValue(const std::string& uid) {
    return _save.Currencies.try_emplace(uid, 0.0f).first->second;
}

void CurrencyModel::ChangeCurrency(const std::string& uid, float delta) {
    float& balance = _save.Currencies.try_emplace(uid, 0.0f).first->second;
    float changed = balance + delta;
    // Adding 3e38 to 3e38 exceeds the float range and gives infinity; the old balance stays and no
    // event is raised.
    if (!std::isfinite(changed)) {
        Engine::Log::Error("Currency \"{}\" not changed: {} + {} is not a storable balance", uid,
                           balance, delta);
        return;
    }
    balance = changed;
    _onCurrencyChanged.Raise(uid);
    _onChanged.Raise();
}

}  // namespace Rollshot::Data
