#pragma once

#include "src/gameplay/combat/TeamData.h"

namespace Engine {
class SceneObject;
}

namespace Rollshot::Combat {

class IUnitAttack;

// Who carries a weapon: recorded as the projectiles' owner, their team and their attack source.
struct WeaponInfo {
    Engine::SceneObject* Owner = nullptr;
    TeamData Team = TeamData::Player;
    IUnitAttack* UnitAttack = nullptr;
};

}  // namespace Rollshot::Combat
