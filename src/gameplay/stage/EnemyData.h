#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/Reflection.h"

namespace Rollshot::Effects {
class VfxController;
}

namespace Rollshot::Stage {

class EnemyController;

// One kind of enemy: its health before the stage adds to it, the damage of its shots, its
// template and the effects of its arrival and death.
class EnemyData : public Engine::DataAsset {
public:
    static void DeclareFields(Engine::FieldTable<EnemyData>& f);

    float BaseHp() const { return _baseHp; }
    float BaseAttackPower() const { return _baseAttackPower; }
    const EnemyController* Prefab() const { return _prefab; }
    const Rollshot::Effects::VfxController* SpawnVfx() const { return _spawnVfx; }
    const Rollshot::Effects::VfxController* DeathVfx() const { return _deathVfx; }
    // It waits for its turn to attack, with its attack gate closed until then.
    bool TakeTurnEnabled() const { return _takeTurnEnabled; }

private:
    float _baseHp = 1;
    float _baseAttackPower = 1;
    const EnemyController* _prefab = nullptr;
    const Rollshot::Effects::VfxController* _spawnVfx = nullptr;
    const Rollshot::Effects::VfxController* _deathVfx = nullptr;
    bool _takeTurnEnabled = false;
};

}  // namespace Rollshot::Stage
