#pragma once

namespace Rollshot::Stage {

// Makes the gameplay scene's context and managers known to the asset loader and the injector.
void RegisterFlowTypes();

}  // namespace Rollshot::Stage
