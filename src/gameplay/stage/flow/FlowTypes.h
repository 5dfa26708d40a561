#pragma once

namespace Rollshot::Stage {

// Makes the classes of the gameplay scene's flow that content can name known to the asset loader
// and the injector. Idempotent.
void RegisterFlowTypes();

}  // namespace Rollshot::Stage
