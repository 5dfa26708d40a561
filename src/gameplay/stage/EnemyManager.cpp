#include "src/gameplay/stage/EnemyManager.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "src/composition/InjectionContainer.h"
#include "src/gameplay/effects/VfxController.h"
#include "src/gameplay/effects/VfxManager.h"
#include "src/gameplay/stage/EnemyController.h"
#include "src/gameplay/stage/EnemyData.h"
#include "src/gameplay/stage/PickUpData.h"
#include "src/gameplay/stage/PickUpManager.h"

namespace Rollshot::Stage {

void EnemyManager::DeclareFields(Engine::FieldTable<EnemyManager>& f) {
    f.Field("enemyLootTable", &EnemyManager::enemyLootTable);
}

void EnemyManager::DeclareInjections(Rollshot::Composition::InjectionTable<EnemyManager>& t) {
    t.Field(&EnemyManager::_pickUpManager);
    t.Field(&EnemyManager::_vfxManager);
}

void EnemyManager::OnCreate() {
    _activeEnemies.reserve(64);
    Rollshot::Composition::InjectionContainer::Instance()
        .Injector()
        .Bind<Rollshot::Combat::IEnemyRoster>(this);
    _rosterBound = true;
}

void EnemyManager::OnDestroy() {
    if (_rosterBound) {
        Rollshot::Composition::InjectionContainer::Instance()
            .Injector()
            .Unbind<Rollshot::Combat::IEnemyRoster>(this);
        _rosterBound = false;
    }
}

void EnemyManager::CopyActiveEnemies(std::vector<Engine::Component*>& out) const {
    out.insert(out.end(), _activeEnemies.begin(), _activeEnemies.end());
}

EnemyController& EnemyManager::Create(const EnemyCreateInfo& info) {
    if (!info.EnemyData || !info.EnemyData->Prefab()) {
        throw std::logic_error("EnemyManager on " + GetSceneObject().Name() +
                               ": an enemy needs EnemyData with a Prefab");
    }
    const EnemyData& data = *info.EnemyData;
    const EnemyController& prefab = *data.Prefab();
    EnemyController& enemy = Engine::Runtime::Instance().Instantiate(
        prefab, info.Origin, prefab.GetTransform().LocalRotation());
    enemy.SetTarget(info.Target);
    enemy.Initialize(EnemyInfo{&data, info.Hp});
    _activeEnemies.push_back(&enemy);
    const Effects::VfxController* deathVfx = data.DeathVfx();
    // The enemy's own event: the handler lives exactly as long as the enemy.
    enemy.OnAfterDead.SubscribeForever([this, &enemy, deathVfx] { OnEnemyDead(enemy, deathVfx); });
    if (data.SpawnVfx()) {
        _vfxManager->Create(*data.SpawnVfx(), info.Origin);
    }
    OnCreated.Raise(enemy, data);
    return enemy;
}

void EnemyManager::OnEnemyDead(EnemyController& enemy,
                               const Rollshot::Effects::VfxController* deathVfx) {
    Engine::Vec3 position = enemy.GetTransform().Position();
    const LootData* loot = LootTableData::Drop(enemyLootTable, false);
    if (loot && loot->LootType()) {
        // Only pick-ups can be loot here; anything else is broken content.
        const auto& pickUp = dynamic_cast<const PickUpData&>(*loot->LootType());
        _pickUpManager->Create(pickUp, position);
    }
    if (deathVfx) {
        _vfxManager->Create(*deathVfx, position);
    }
    std::erase(_activeEnemies, &enemy);
    OnDestroyed.Raise(enemy);
    Engine::Runtime::Instance().Destroy(enemy.GetSceneObject());
}

}  // namespace Rollshot::Stage
