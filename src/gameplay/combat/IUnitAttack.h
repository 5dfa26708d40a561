#pragma once

#include "src/gameplay/combat/CollisionMode.h"

namespace Engine {
class SceneObject;
}

namespace Rollshot::Combat {

// The attacking side of a unit: whether it attacks now, how hard, and how it hears of its hits.
class IUnitAttack {
public:
    virtual ~IUnitAttack() = default;
    virtual bool CanAttack() const = 0;
    virtual void SetCanAttack(bool canAttack) = 0;
    virtual float AttackPower() const = 0;
    // `unit` is the root object of the opponent just hit.
    virtual void NotifyOpponentHit(Engine::SceneObject* unit) = 0;
    virtual Rollshot::Combat::CollisionMode CollisionMode() const = 0;
};

}  // namespace Rollshot::Combat
