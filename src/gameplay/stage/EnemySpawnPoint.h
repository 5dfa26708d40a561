#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Rollshot::Stage {

class EnemyData;

// A marker in a room: the enemy created where it stands.
class EnemySpawnPoint : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<EnemySpawnPoint>& f);

    const Rollshot::Stage::EnemyData* EnemyData() const { return _enemyData; }
    void SetEnemyData(const Rollshot::Stage::EnemyData* data) { _enemyData = data; }

private:
    const Rollshot::Stage::EnemyData* _enemyData = nullptr;
};

}  // namespace Rollshot::Stage
