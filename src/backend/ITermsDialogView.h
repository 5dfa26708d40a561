#pragma once

#include <functional>

namespace Rollshot::Backend {

// What shows the terms of service to the player. `onDismissed` learns whether they were
// accepted; it runs once, on the main thread.
class ITermsDialogView {
public:
    virtual ~ITermsDialogView() = default;
    virtual void Present(int version, std::function<void(bool accepted)> onDismissed) = 0;
};

}  // namespace Rollshot::Backend
