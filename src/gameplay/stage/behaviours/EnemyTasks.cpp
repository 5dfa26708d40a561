/*
 * Supplies the leaf tasks and readable properties that enemy behaviour trees are built from, each
 * acting on the enemy's EnemyAgentCharacter. Attack, LookAtTarget and StopAttack flip a setting
 * and succeed at once, and that setting outlasts the task. Wander alone spans several updates: it
 * starts a move and then polls until the path is done. RegisterEnemyTasks must run before a tree
 * that uses these names is loaded.
 */
#include "src/gameplay/stage/behaviours/EnemyTasks.h"

#include "engine/core/Random.h"

namespace Rollshot::Stage {

using Engine::Behaviour::Status;

// Success means that shooting was switched on, not that a shot was fired. It goes on until
// StopAttack runs.
Status Attack::OnExecute() {
    Agent().Attack();
    return Status::Success;
}

Status LookAtTarget::OnExecute() {
    // Takes the target as it is now, and without one clears the look-at. A later change of target
    // isn't picked up until the task runs again.
    Agent().SetLootAtTarget(Agent().Target());
    return Status::Success;
}

Status StopAttack::OnExecute() {
    Agent().StopAttack();
    return Status::Success;
}

Status Wander::OnExecute() {
    EnemyAgentCharacter& agent = Agent();
    // Clears the look-at so that Update stops turning the enemy toward its old target while it
    // walks.
    agent.SetLootAtTarget(nullptr);
    Engine::Vec2 direction = Engine::Random::Instance().InsideUnitCircle().Normalized();
    float radius = MaxRadius.Get();
    // The point lies on a circle of this radius around the world origin, with the 2D y used as z:
    // direction (0.6, 0.8) and radius 5 give (3, 0, 4). Sampling then moves it onto the mesh.
    Engine::Vec3 point{direction.x * radius, 0.0f, direction.y * radius};
    _destination = agent.SampledPosition(point);
    agent.MoveTo(_destination);
    return Status::Running;
}

Status Wander::OnUpdate() {
    // Success only says that no path is left, so a move that never got a path ends the same way.
    return Agent().IsPathFollowing() ? Status::Running : Status::Success;
}

void RegisterEnemyTasks() {
    using Engine::Behaviour::TaskRegistry;
    TaskRegistry::Register<Attack, EnemyAgentCharacter>("Attack", Attack::Description, "AI");
    TaskRegistry::Register<LookAtTarget, EnemyAgentCharacter>("LookAtTarget",
                                                              LookAtTarget::Description, "AI");
    TaskRegistry::Register<StopAttack, EnemyAgentCharacter>("StopAttack", StopAttack::Description,
                                                            "AI");
    TaskRegistry::Register<Wander, EnemyAgentCharacter>("Wander", Wander::Description, "AI");
    // Properties are read through these functions on demand. The quoted names are what trees refer
    // to, so renaming one breaks the trees that use it.
    TaskRegistry::RegisterProperty<EnemyAgentCharacter>(
        "CanAttack", [](const EnemyAgentCharacter& a) { return a.CanAttack(); });
    TaskRegistry::RegisterProperty<EnemyAgentCharacter>(
        "HasTarget", [](const EnemyAgentCharacter& a) { return a.Target() != nullptr; });
    TaskRegistry::RegisterProperty<EnemyAgentCharacter>(
        "DistanceToTarget", [](const EnemyAgentCharacter& a) { return a.DistanceToTarget(); });
}

}  // namespace Rollshot::Stage
