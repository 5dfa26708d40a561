#pragma once

namespace Rollshot::Stage {

// Makes every class of the stage run that content can name known to the asset loader (and the
// injectable ones to the injector). Idempotent.
void RegisterStageTypes();

}  // namespace Rollshot::Stage
