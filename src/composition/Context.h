#pragma once

#include "engine/core/Component.h"

namespace Rollshot::Composition {

// A component that sets up the services of its scope when its object is created and takes them
// down when it is destroyed. The first context ever created brings up the project context first.
class Context : public Engine::Component {
public:
    // Creation: the project initialiser makes sure the project context exists, then OnSetup.
    void OnCreate() final;
    // First enabled, before its first frame: OnPostSetup.
    void Start() final;
    // Destruction: the project initialiser is told, then OnContextDestroy.
    void OnDestroy() final;

protected:
    virtual void OnSetup() {}
    virtual void OnPostSetup() {}
    virtual void OnContextDestroy() {}
};

}  // namespace Rollshot::Composition
