#pragma once

#include <string>

#include "src/backend/EventParams.h"

namespace Rollshot::Backend {

// Named analytics events with parameters. Returns at once; nothing comes back.
class IAnalyticsManager {
public:
    virtual ~IAnalyticsManager() = default;
    virtual void SendEvent(const std::string& eventName, const EventParamPairs& eventParams) = 0;
    virtual void SendEvent(const std::string& eventName, const EventParamMap& eventParams) = 0;
};

}  // namespace Rollshot::Backend
