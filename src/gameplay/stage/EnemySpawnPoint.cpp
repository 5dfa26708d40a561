#include "src/gameplay/stage/EnemySpawnPoint.h"

#include "src/gameplay/stage/EnemyData.h"

namespace Rollshot::Stage {

void EnemySpawnPoint::DeclareFields(Engine::FieldTable<EnemySpawnPoint>& f) {
    f.Field("EnemyData", &EnemySpawnPoint::_enemyData);
}

}  // namespace Rollshot::Stage
