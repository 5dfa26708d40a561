/*
 * Registers the demo's two contexts, its camera and its HUD as injectable types, through the same
 * RegisterInjectable call that the main program uses for its own.
 */
#include "src/composition/demo/DemoTypes.h"

#include "src/composition/InjectableTypes.h"
#include "src/composition/demo/DemoCamera.h"
#include "src/composition/demo/DemoHud.h"
#include "src/composition/demo/DemoProjectContext.h"
#include "src/composition/demo/DemoSceneContext.h"

namespace Demo {

void RegisterTypes() {
    using Rollshot::Composition::RegisterInjectable;
    RegisterInjectable<DemoProjectContext>();
    RegisterInjectable<DemoSceneContext>();
    RegisterInjectable<DemoCamera>();
    RegisterInjectable<DemoHud>();
}

}  // namespace Demo
