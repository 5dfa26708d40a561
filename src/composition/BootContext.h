#pragma once

#include "src/composition/InjectContext.h"

namespace Rollshot::Composition {

// The boot scene's context: creates the boot manager, which takes the game to the home scene.
class BootContext : public InjectContext {
protected:
    void OnInjectStart() override;
};

}  // namespace Rollshot::Composition
