/*
 * Passes both start-up calls of the layer straight on to Startup, which does the actual
 * registering and installing.
 */
#include "src/composition/Composition.h"

#include "src/composition/Startup.h"

namespace Rollshot::Composition {

void RegisterTypes() {
    Rollshot::Composition::Startup::RegisterTypes();
}

void Install(Engine::Runtime& runtime) {
    Rollshot::Composition::Startup::Install(runtime);
}

}  // namespace Rollshot::Composition
