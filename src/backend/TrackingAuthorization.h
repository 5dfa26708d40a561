#pragma once

#include <functional>

namespace Rollshot::Backend {

// The player's permission to track them across apps. Phones ask the system; a desktop has no
// such permission, so this layer reports it as not available and never asks.
class TrackingAuthorization {
public:
    enum class Status { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

    static bool IsAvailable();
    static Status GetStatus();

    // Asks the player; `callback` gets the new status, on the main thread.
    void RequestAuthorization(std::function<void(Status)> callback);
};

}  // namespace Rollshot::Backend
