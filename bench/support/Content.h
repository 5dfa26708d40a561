#pragma once

#include <filesystem>
#include <string>

#include "engine/physics/CollisionMatrix.h"

namespace Bench {

// The game's authored content in the source tree (built into the binary); ROLLSHOT_ASSETS names
// another folder.
std::filesystem::path SourceAssets();

// The game's layers and which of them collide, from physics.json in SourceAssets(). The first
// call registers the layers; the file is read once.
const Engine::CollisionMatrix& GameCollisionMatrix();

// Writes scenes/<name>.json into a copy of the content at `dir`: the room test scene with its
// waves held back and its rooms not played, for benchmarks that place what they measure.
void WriteQuietRoomScene(const std::filesystem::path& dir, const std::string& name);

}  // namespace Bench
