#pragma once

#include <memory>

#include "src/composition/Injector.h"

namespace Rollshot::Composition {
class Startup;
}

namespace Rollshot::Composition {

// Holds the process's one injector.
class InjectionContainer {
public:
    static InjectionContainer& Instance();
    // The same, for holders that must keep it alive (contexts unbind into it when they go).
    static std::shared_ptr<InjectionContainer> SharedInstance();

    Rollshot::Composition::Injector& Injector() { return _injector; }

    InjectionContainer(const InjectionContainer&) = delete;
    InjectionContainer& operator=(const InjectionContainer&) = delete;

private:
    friend class Rollshot::Composition::Startup;
    InjectionContainer() = default;
    // A new container with an empty injector: once, at start-up, before the first scene.
    static void ReloadInstance();

    Rollshot::Composition::Injector _injector;
};

}  // namespace Rollshot::Composition
