#pragma once

namespace Rollshot::Combat {

// Makes every combat class that content can name known to the asset loader (and the injectable
// ones to the injector). Idempotent.
void RegisterCombatTypes();

}  // namespace Rollshot::Combat
