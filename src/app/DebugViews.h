#pragma once

namespace Rollshot::App {

// Shows the colliders (green, triggers yellow) and the navigation mesh (blue) in the debug view
// the window toggles with F1.
void InstallDebugViews();

}  // namespace Rollshot::App
