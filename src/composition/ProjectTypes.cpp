/*
 * The two contexts go through RegisterInjectable, whereas GameSettingsData is registered directly
 * with the engine's class registry.
 */
#include "src/composition/ProjectTypes.h"

#include "src/composition/BootContext.h"
#include "src/composition/GameSettingsData.h"
#include "src/composition/InjectableTypes.h"
#include "src/composition/ProjectContext.h"

namespace Rollshot::Composition {

void RegisterProjectTypes() {
    RegisterInjectable<ProjectContext>();
    RegisterInjectable<BootContext>();
    Engine::ClassRegistry::Register<GameSettingsData>();
}

}  // namespace Rollshot::Composition
