#pragma once

#include <vector>

namespace Engine {
class Component;
}

namespace Rollshot::Combat {

// The scene's living enemies, for combat code that has to reach all of them at once (the
// ultimate's shockwave) without knowing what an enemy is made of.
class IEnemyRoster {
public:
    virtual ~IEnemyRoster() = default;
    // Appends the living enemies to `out`, in creation order: each is the root component of its
    // enemy and implements IUnitHp.
    virtual void CopyActiveEnemies(std::vector<Engine::Component*>& out) const = 0;
};

}  // namespace Rollshot::Combat
