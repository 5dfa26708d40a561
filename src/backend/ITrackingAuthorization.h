#pragma once

#include <functional>

namespace Rollshot::Backend {

// The shape of the tracking step. Nothing binds it; the wrapper's step has this form.
class ITrackingAuthorization {
public:
    virtual ~ITrackingAuthorization() = default;
    virtual void RequestAuthorization(std::function<void()> onComplete) = 0;
};

}  // namespace Rollshot::Backend
