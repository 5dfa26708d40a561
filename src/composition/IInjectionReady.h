#pragma once

namespace Rollshot::Composition {

// Told once all of its injected fields are filled.
class IInjectionReady {
public:
    virtual ~IInjectionReady() = default;
    virtual void OnReady() = 0;
};

}  // namespace Rollshot::Composition
