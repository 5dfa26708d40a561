#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "src/composition/InjectionTable.h"
#include "src/gameplay/combat/IEnemyRoster.h"
#include "src/gameplay/stage/EnemyCreateInfo.h"
#include "src/gameplay/stage/LootTableData.h"

namespace Rollshot::Effects {
class VfxController;
class VfxManager;
}  // namespace Rollshot::Effects

namespace Rollshot::Stage {

class EnemyController;
class EnemyData;
class PickUpManager;

// Creates the scene's enemies, keeps the living ones in creation order, and handles each death:
// one roll of the loot table, the drop where the enemy fell, the death effect, the removal from
// the living list and the end of the enemy. It binds itself as the scene's enemy roster while it
// lives, for combat code that reaches every enemy.
class EnemyManager : public Engine::Component, public Rollshot::Combat::IEnemyRoster {
public:
    static void DeclareFields(Engine::FieldTable<EnemyManager>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<EnemyManager>& t);

    Engine::Event<EnemyController&, const EnemyData&> OnCreated;
    Engine::Event<EnemyController&> OnDestroyed;

    EnemyController& Create(const EnemyCreateInfo& info);

    int EnemyCount() const { return static_cast<int>(_activeEnemies.size()); }
    const std::vector<EnemyController*>& ActiveEnemies() const { return _activeEnemies; }
    const LootTableData& EnemyLootTable() const { return enemyLootTable; }

    // IEnemyRoster
    void CopyActiveEnemies(std::vector<Engine::Component*>& out) const override;

    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnEnemyDead(EnemyController& enemy, const Rollshot::Effects::VfxController* deathVfx);

    PickUpManager* _pickUpManager = nullptr;
    Rollshot::Effects::VfxManager* _vfxManager = nullptr;
    LootTableData enemyLootTable;
    std::vector<EnemyController*> _activeEnemies;
    bool _rosterBound = false;
};

}  // namespace Rollshot::Stage
