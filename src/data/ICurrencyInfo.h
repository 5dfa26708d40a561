#pragma once

#include <string>

#include "engine/core/Event.h"

namespace Rollshot::Data {

// What display code reads and changes of a currency model.
class ICurrencyInfo {
public:
    virtual ~ICurrencyInfo() = default;

    // Raised with the id of the currency whose balance changed.
    virtual Engine::Event<const std::string&>& OnCurrencyChanged() = 0;
    virtual float GetValue(const std::string& uid) = 0;
    virtual void ChangeCurrency(const std::string& uid, float delta) = 0;
};

}  // namespace Rollshot::Data
