#pragma once

#include <filesystem>

#include "engine/physics/CollisionMatrix.h"

namespace Bench {

// The game's authored content in the source tree (built into the binary); ROLLSHOT_ASSETS names
// another folder.
std::filesystem::path SourceAssets();

// The game's layers and which of them collide, from physics.json in SourceAssets(). The first
// call registers the layers; the file is read once.
const Engine::CollisionMatrix& GameCollisionMatrix();

}  // namespace Bench
