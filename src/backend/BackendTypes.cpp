/*
 * Registers LantrelWrapper with the engine's class registry, which is all it does.
 */
#include "src/backend/BackendTypes.h"

#include "engine/core/Reflection.h"
#include "src/backend/LantrelWrapper.h"

namespace Rollshot::Backend {

void RegisterTypes() {
    Engine::ClassRegistry::Register<LantrelWrapper>();
}

}  // namespace Rollshot::Backend
