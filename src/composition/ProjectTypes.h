#pragma once

namespace Rollshot::Composition {

// Makes the project context, the boot context and the game settings known to content. Once,
// before any asset is loaded.
void RegisterProjectTypes();

}  // namespace Rollshot::Composition
