/*
 * Replaces the container and the initialiser before the toolbox start-up receives the runtime;
 * type registration is a separate call.
 */
#include "src/composition/Startup.h"

#include "src/composition/AutoBinder.h"
#include "src/composition/AutoInjector.h"
#include "src/composition/InjectableTypes.h"
#include "src/composition/InjectionContainer.h"
#include "src/composition/ProjectInitializer.h"
#include "src/toolbox/RoutineRunner.h"
#include "src/toolbox/Startup.h"

namespace Rollshot::Composition {

void Startup::Install(Engine::Runtime& runtime) {
    Rollshot::Composition::InjectionContainer::ReloadInstance();
    // Drops the old _initialized flag too, so the next Initialize instantiates the template again.
    ProjectInitializer::ReloadInstance();
    Rollshot::Toolbox::Startup::Install(runtime);
}

void Startup::RegisterTypes() {
    Rollshot::Composition::RegisterInjectable<Rollshot::Composition::AutoBinder>();
    Rollshot::Composition::RegisterInjectable<Rollshot::Composition::AutoInjector>();
    Rollshot::Composition::RegisterInjectable<Rollshot::Toolbox::RoutineRunner>();
}

}  // namespace Rollshot::Composition
