#pragma once

namespace Rollshot::Composition {

// Told when it is removed from the injector.
class IUnbind {
public:
    virtual ~IUnbind() = default;
    virtual void OnUnbind() = 0;
};

}  // namespace Rollshot::Composition
