#pragma once

namespace Rollshot::Home {

// The home scene's components and screens, for content and for the injector.
void RegisterHomeTypes();

}  // namespace Rollshot::Home
