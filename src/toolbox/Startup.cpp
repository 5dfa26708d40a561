/*
 * Installs the frame-loop steps first, then touches the threading state, on the same runtime.
 */
#include "src/toolbox/Startup.h"

#include "src/toolbox/EngineThreading.h"
#include "src/toolbox/Lifecycle.h"

namespace Rollshot::Toolbox {

void Startup::Install(Engine::Runtime& runtime) {
    Lifecycle::ModifyPlayerLoop(runtime);
    EngineThreading::Touch(runtime);
}

}  // namespace Rollshot::Toolbox
