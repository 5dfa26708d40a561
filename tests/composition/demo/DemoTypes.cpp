#include "tests/composition/demo/DemoTypes.h"

#include "src/composition/InjectableTypes.h"
#include "tests/composition/demo/DemoCamera.h"
#include "tests/composition/demo/DemoHud.h"
#include "tests/composition/demo/DemoProjectContext.h"
#include "tests/composition/demo/DemoSceneContext.h"

namespace Demo {

void RegisterTypes() {
    using Rollshot::Composition::RegisterInjectable;
    RegisterInjectable<DemoProjectContext>();
    RegisterInjectable<DemoSceneContext>();
    RegisterInjectable<DemoCamera>();
    RegisterInjectable<DemoHud>();
}

}  // namespace Demo
