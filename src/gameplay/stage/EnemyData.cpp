#include "src/gameplay/stage/EnemyData.h"

#include "src/gameplay/effects/VfxController.h"
#include "src/gameplay/stage/EnemyController.h"

namespace Rollshot::Stage {

void EnemyData::DeclareFields(Engine::FieldTable<EnemyData>& f) {
    f.Field("BaseHp", &EnemyData::_baseHp).Above(0);
    f.Field("BaseAttackPower", &EnemyData::_baseAttackPower);
    f.Field("Prefab", &EnemyData::_prefab);
    f.Field("SpawnVfx", &EnemyData::_spawnVfx);
    f.Field("DeathVfx", &EnemyData::_deathVfx);
    f.Field("TakeTurnEnabled", &EnemyData::_takeTurnEnabled);
}

}  // namespace Rollshot::Stage
