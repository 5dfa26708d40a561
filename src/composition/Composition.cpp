#include "src/composition/Composition.h"

#include "src/composition/Startup.h"
#include "src/composition/demo/DemoTypes.h"

namespace Rollshot::Composition {

void RegisterTypes() {
    Rollshot::Composition::Startup::RegisterTypes();
    Demo::RegisterTypes();
}

void Install(Engine::Runtime& runtime) {
    Rollshot::Composition::Startup::Install(runtime);
}

}  // namespace Rollshot::Composition
