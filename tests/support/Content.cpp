#include "tests/support/Content.h"

#include <cstdlib>

namespace Testing {

std::filesystem::path SourceDir() {
    return ROLLSHOT_SOURCE_DIR;
}

std::filesystem::path SourceAssets() {
    if (const char* env = std::getenv("ROLLSHOT_ASSETS"); env != nullptr && *env != '\0') {
        return env;
    }
    return SourceDir() / "assets";
}

const Engine::CollisionMatrix& GameCollisionMatrix() {
    static const Engine::CollisionMatrix matrix =
        Engine::CollisionMatrix::Load(SourceAssets() / "physics.json", "assets/physics.json");
    return matrix;
}

}  // namespace Testing
