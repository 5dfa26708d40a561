#pragma once

#include <filesystem>

#include "engine/physics/CollisionMatrix.h"

namespace Testing {

// The project's source tree (its path is built into the test binaries).
std::filesystem::path SourceDir();

// The game's authored content in the source tree (its path is built into the test binaries, so
// a test runs from any folder); ROLLSHOT_ASSETS names another folder.
std::filesystem::path SourceAssets();

// The game's layers and which of them collide, as the app reads them at start-up from
// physics.json in SourceAssets(). The first call registers the layers; the file is read once.
const Engine::CollisionMatrix& GameCollisionMatrix();

}  // namespace Testing
