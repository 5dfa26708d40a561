#pragma once

#include <memory>

#include "src/composition/Injector.h"

namespace Teskor::ContextManagement {
class Startup;
}

namespace Teskor::Injection {

// Holds the process's one injector.
class InjectionContainer {
public:
    static InjectionContainer& Instance();
    // The same, for holders that must keep it alive (contexts unbind into it when they go).
    static std::shared_ptr<InjectionContainer> SharedInstance();

    Teskor::Injection::Injector& Injector() { return _injector; }

    InjectionContainer(const InjectionContainer&) = delete;
    InjectionContainer& operator=(const InjectionContainer&) = delete;

private:
    friend class Teskor::ContextManagement::Startup;
    InjectionContainer() = default;
    // A new container with an empty injector: once, at start-up, before the first scene.
    static void ReloadInstance();

    Teskor::Injection::Injector _injector;
};

}  // namespace Teskor::Injection
