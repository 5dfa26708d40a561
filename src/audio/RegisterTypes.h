#pragma once

namespace Rollshot::Audio {

// Makes the game's sound assets and components known to content (and the engine's audio
// classes they build on).
void RegisterTypes();

}  // namespace Rollshot::Audio
