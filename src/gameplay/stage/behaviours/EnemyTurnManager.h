#pragma once

#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "src/composition/IInjectionReady.h"
#include "src/composition/InjectionTable.h"

namespace Rollshot::Stage {

class EnemyManager;

// Staggers the enemies that wait for an attack turn: each starts with its attack gate shut and
// joins a queue; after every random interval in [minTime, maxTime] the first in the queue gets
// its gate opened, once and for good. One per gameplay scene; its queue spans rooms.
class EnemyTurnManager : public Engine::Component, public Rollshot::Composition::IInjectionReady {
public:
    static void DeclareFields(Engine::FieldTable<EnemyTurnManager>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<EnemyTurnManager>& t);

    // What the enemy manager's creation event calls (subscribed when ready): an enemy that takes
    // turns has its gate (the IUnitAttack of its root) shut and is queued; any other keeps its
    // gate as it is.
    void OnEnemyCreated(Engine::SceneObject& enemy, bool takeTurnEnabled);

    size_t QueueLength() const { return _enemies.size(); }

    void OnReady() override;

private:
    Engine::Routine Turns();

    EnemyManager* _enemyManager = nullptr;
    float minTime = 1;
    float maxTime = 3;
    std::deque<Engine::Weak<Engine::SceneObject>> _enemies;
    Engine::RoutineHandle _turns;
    Engine::Subscription _created;
    bool _subscribed = false;
};

}  // namespace Rollshot::Stage
