#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Rollshot::Stage {

class EnemySpawnPoint;
class WaveController;

// The root of a room template: where the hero starts and the room's waves in spawning order. A
// room without waves is one wave of every spawn point in it.
class RoomController : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<RoomController>& f);

    Engine::Transform* HeroSpawnPoint() const { return _heroSpawnPoint; }
    const std::vector<WaveController*>& Waves() const { return waves; }

    // The active spawn points below `object` (itself included), depth first in authored order,
    // appended to `out`.
    static void CollectSpawnPoints(const Engine::SceneObject& object,
                                   std::vector<EnemySpawnPoint*>& out);

    // Throws AssetError naming `file` and the field when the template cannot be played: no hero
    // spawn point, an empty wave entry, a spawn point without an enemy, an enemy without a
    // template.
    static void ValidateTemplate(const RoomController& room, std::string_view file);

private:
    Engine::Transform* _heroSpawnPoint = nullptr;
    std::vector<WaveController*> waves;
};

}  // namespace Rollshot::Stage
