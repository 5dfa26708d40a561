#pragma once

#include "engine/core/Math.h"
#include "src/gameplay/combat/TeamData.h"

namespace Engine {
class SceneObject;
}

namespace Gameplay {

class ProjectileController;

// Everything one shot needs at launch; passed by value.
struct ProjectileInfo {
    ProjectileController* Prefab = nullptr;
    Engine::Vec3 Origin;
    Engine::Vec3 Direction;  // normally of length 1: the velocity is speed × Direction
    float AttackPower = 0;
    int PassThroughCount = 0;  // opponents it may hit; 0 and 1 both mean one
    Gameplay::TeamData TeamData = Gameplay::TeamData::Player;
    Engine::SceneObject* Owner = nullptr;
};

}  // namespace Gameplay
