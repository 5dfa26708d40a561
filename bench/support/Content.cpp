/*
 * Finds the game's assets and derives from them what the stage benchmarks share: the collision
 * matrix and a room scene without its waves.
 */
#include "bench/support/Content.h"

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

namespace Bench {

std::filesystem::path SourceAssets() {
    // An empty variable counts as unset and falls back to the source tree.
    if (const char* env = std::getenv("ROLLSHOT_ASSETS"); env != nullptr && *env != '\0') {
        return env;
    }
    return std::filesystem::path(ROLLSHOT_SOURCE_DIR) / "assets";
}

const Engine::CollisionMatrix& GameCollisionMatrix() {
    // Loaded on the first call and kept, so later changes to ROLLSHOT_ASSETS have no effect on it.
    static const Engine::CollisionMatrix matrix =
        Engine::CollisionMatrix::Load(SourceAssets() / "physics.json", "assets/physics.json");
    return matrix;
}

// Reads the scene from dir itself, so the content must already be copied there.
void WriteQuietRoomScene(const std::filesystem::path& dir, const std::string& name) {
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(dir / "scenes" / "RoomTest.json"));
    for (nlohmann::json& object : scene["objects"]) {
        // The default makes objects without a name pass as not matching.
        if (object.value("name", "") != "Stage") {
            continue;
        }
        for (nlohmann::json& component : object["components"]) {
            if (component["type"] == "RoomManager") {
                component["spawnDelay"] = 1e9;
            } else if (component["type"] == "RoomTestDriver") {
                component["playRooms"] = false;
            }
        }
    }
    std::ofstream(dir / "scenes" / (name + ".json")) << scene.dump();
}

}  // namespace Bench
