#pragma once

#include <functional>

namespace Rollshot::Backend {

// Makes sure the player has accepted the terms of service.
class ITermsOfService {
public:
    virtual ~ITermsOfService() = default;
    // `onComplete(true)` once they are accepted.
    virtual void Show(std::function<void(bool)> onComplete) = 0;
};

}  // namespace Rollshot::Backend
