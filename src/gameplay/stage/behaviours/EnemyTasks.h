#pragma once

#include "engine/behaviour/Task.h"
#include "engine/behaviour/TaskRegistry.h"
#include "src/gameplay/stage/behaviours/EnemyAgentCharacter.h"

namespace Rollshot::Stage {

// The tasks enemy trees run on their EnemyAgentCharacter. Each but Wander ends at once.

// Full magazine, shooting on.
class Attack : public Engine::Behaviour::TaskOf<EnemyAgentCharacter> {
public:
    static constexpr const char* Description = "Proceed with Attack";
    Engine::Behaviour::Status OnExecute() override;
};

// Keeps the enemy turned toward the unit it pursues.
class LookAtTarget : public Engine::Behaviour::TaskOf<EnemyAgentCharacter> {
public:
    static constexpr const char* Description = "Look At Target";
    Engine::Behaviour::Status OnExecute() override;
};

class StopAttack : public Engine::Behaviour::TaskOf<EnemyAgentCharacter> {
public:
    static constexpr const char* Description = "Stop Attacking";
    Engine::Behaviour::Status OnExecute() override;
};

// Walks to the mesh point nearest a random point at MaxRadius from the world origin (not from
// the enemy: rooms are laid out around the origin) and succeeds once the walk is over.
class Wander : public Engine::Behaviour::TaskOf<EnemyAgentCharacter> {
public:
    static constexpr const char* Description =
        "Makes the agent wander randomly within the navigation map";
    static void DeclareParameters(Engine::Behaviour::TaskParameters<Wander>& p) {
        p.Add("MaxRadius", &Wander::MaxRadius);
    }

    Engine::Behaviour::Param<float> MaxRadius = 5.0f;

    Engine::Behaviour::Status OnExecute() override;
    Engine::Behaviour::Status OnUpdate() override;

    // Where the last execute sent the agent.
    Engine::Vec3 Destination() const { return _destination; }

private:
    Engine::Vec3 _destination;
};

// Makes the four tasks (category "AI") and the agent's blackboard properties CanAttack,
// HasTarget and DistanceToTarget known to graphs.
void RegisterEnemyTasks();

}  // namespace Rollshot::Stage
