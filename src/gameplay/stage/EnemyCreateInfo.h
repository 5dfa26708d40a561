#pragma once

#include "engine/core/Math.h"

namespace Engine {
class SceneObject;
}

namespace Rollshot::Stage {

class EnemyData;

// What an enemy starts with.
struct EnemyInfo {
    const Rollshot::Stage::EnemyData* EnemyData = nullptr;
    float Hp = 0;
};

// What the room asks the enemy manager to create.
struct EnemyCreateInfo {
    const Rollshot::Stage::EnemyData* EnemyData = nullptr;
    Engine::Vec3 Origin;
    Engine::SceneObject* Target = nullptr;  // the hero
    float Hp = 0;                           // starting and maximum health
};

}  // namespace Rollshot::Stage
