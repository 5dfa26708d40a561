#include "src/composition/Composition.h"

#include "src/composition/Startup.h"
#include "src/composition/demo/DemoTypes.h"

namespace Composition {

void RegisterTypes() {
    Teskor::ContextManagement::Startup::RegisterTypes();
    Demo::RegisterTypes();
}

void Install(Engine::Runtime& runtime) {
    Teskor::ContextManagement::Startup::Install(runtime);
}

}  // namespace Composition
