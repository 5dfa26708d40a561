#include "bench/support/Content.h"

#include <cstdlib>

namespace Bench {

std::filesystem::path SourceAssets() {
    if (const char* env = std::getenv("ROLLSHOT_ASSETS"); env != nullptr && *env != '\0') {
        return env;
    }
    return std::filesystem::path(ROLLSHOT_SOURCE_DIR) / "assets";
}

const Engine::CollisionMatrix& GameCollisionMatrix() {
    static const Engine::CollisionMatrix matrix =
        Engine::CollisionMatrix::Load(SourceAssets() / "physics.json", "assets/physics.json");
    return matrix;
}

}  // namespace Bench
