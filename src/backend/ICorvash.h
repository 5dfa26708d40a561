#pragma once

#include <functional>

namespace Rollshot::Backend {

// The backend's start-up step: tracking authorization, then the social SDK.
class ICorvash {
public:
    virtual ~ICorvash() = default;
    // `onComplete` always runs, at once or some frames later.
    virtual void Initialize(std::function<void()> onComplete) = 0;
};

}  // namespace Rollshot::Backend
