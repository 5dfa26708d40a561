#include "src/gameplay/stage/behaviours/EnemyTurnManager.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "src/gameplay/combat/IUnitAttack.h"
#include "src/gameplay/combat/Units.h"
#include "src/gameplay/stage/EnemyController.h"
#include "src/gameplay/stage/EnemyData.h"
#include "src/gameplay/stage/EnemyManager.h"

namespace Rollshot::Stage {

void EnemyTurnManager::DeclareFields(Engine::FieldTable<EnemyTurnManager>& f) {
    f.Field("minTime", &EnemyTurnManager::minTime);
    f.Field("maxTime", &EnemyTurnManager::maxTime);
}

void EnemyTurnManager::DeclareInjections(
    Rollshot::Composition::InjectionTable<EnemyTurnManager>& t) {
    t.Field(&EnemyTurnManager::_enemyManager);
}

void EnemyTurnManager::OnEnemyCreated(Engine::SceneObject& enemy, bool takeTurnEnabled) {
    if (!takeTurnEnabled) {
        return;
    }
    Engine::SceneObject& root = Combat::RootOf(enemy);
    if (auto* gate = root.GetComponent<Combat::IUnitAttack>()) {
        gate->SetCanAttack(false);
    }
    _enemies.emplace_back(&root);
}

void EnemyTurnManager::OnReady() {
    if (_enemyManager && !_subscribed) {
        _subscribed = true;
        _created = _enemyManager->OnCreated.Subscribe(
            [this](EnemyController& enemy, const EnemyData& data) {
                OnEnemyCreated(enemy.GetSceneObject(), data.TakeTurnEnabled());
            });
    }
    if (!_turns.IsRunning()) {  // injected again, it keeps the one schedule
        _turns = StartRoutine(Turns());
    }
}

Engine::Routine EnemyTurnManager::Turns() {
    while (IsActiveAndEnabled()) {
        float delay = Engine::Random::Instance().Range(minTime, maxTime);
        co_await Engine::WaitForSeconds{delay};
        if (_enemies.empty()) {
            continue;
        }
        Engine::Weak<Engine::SceneObject> next = _enemies.front();
        _enemies.pop_front();
        // A queued enemy that died since keeps its place; its turn passes with no effect.
        if (Engine::SceneObject* enemy = next.Get()) {
            if (auto* gate = enemy->GetComponent<Combat::IUnitAttack>()) {
                gate->SetCanAttack(true);
            }
        }
    }
}

}  // namespace Rollshot::Stage
