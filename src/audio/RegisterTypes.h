#pragma once

namespace Teskor::Audio {

// Makes the game's sound assets and components known to content (and the engine's audio
// classes they build on).
void RegisterTypes();

}  // namespace Teskor::Audio
