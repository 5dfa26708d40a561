#pragma once

namespace Rollshot::Backend {

// Makes the backend's components known to content. Once, before any asset is loaded.
void RegisterTypes();

}  // namespace Rollshot::Backend
