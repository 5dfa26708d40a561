#pragma once

#include "engine/core/Math.h"
#include "src/gameplay/combat/TeamData.h"

namespace Engine {
class SceneObject;
}

namespace Rollshot::Combat {

class ProjectileController;

// Everything one shot needs at launch; passed by value.
struct ProjectileInfo {
    ProjectileController* Prefab = nullptr;
    Engine::Vec3 Origin;
    Engine::Vec3 Direction;  // normally of length 1: the velocity is speed × Direction
    float AttackPower = 0;
    int PassThroughCount = 0;  // opponents it may hit; 0 and 1 both mean one
    Rollshot::Combat::TeamData TeamData = Rollshot::Combat::TeamData::Player;
    Engine::SceneObject* Owner = nullptr;
};

}  // namespace Rollshot::Combat
