#include "src/composition/Startup.h"

#include "src/composition/AutoBinder.h"
#include "src/composition/AutoInjector.h"
#include "src/composition/InjectableTypes.h"
#include "src/composition/InjectionContainer.h"
#include "src/composition/ProjectInitializer.h"
#include "src/toolbox/RoutineRunner.h"
#include "src/toolbox/Startup.h"

namespace Teskor::ContextManagement {

void Startup::Install(Engine::Runtime& runtime) {
    Teskor::Injection::InjectionContainer::ReloadInstance();
    ProjectInitializer::ReloadInstance();
    Teskor::Toolbox::Startup::Install(runtime);
}

void Startup::RegisterTypes() {
    Teskor::Injection::RegisterInjectable<Teskor::Injection::AutoBinder>();
    Teskor::Injection::RegisterInjectable<Teskor::Injection::AutoInjector>();
    Teskor::Injection::RegisterInjectable<Harvel::Runtime::Utils::RoutineRunner>();
}

}  // namespace Teskor::ContextManagement
