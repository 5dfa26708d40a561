#pragma once

namespace Rollshot::Input {

// Makes the stick components known to authored content.
void RegisterTypes();

}  // namespace Rollshot::Input
