#pragma once

namespace Rollshot::UI {

// Makes the screen framework's and the widgets' classes known to authored content. Concrete
// screens register where they are defined.
void RegisterTypes();

}  // namespace Rollshot::UI
