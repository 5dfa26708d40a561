#pragma once

namespace Rollshot::Effects {

// Makes every stage class that content can name known to the asset loader (and the injectable
// ones to the injector). Idempotent.
void RegisterEffectsTypes();

}  // namespace Rollshot::Effects
