/*
 * Gathers the registration of everything enemy behaviour trees need into one call: the engine's
 * own behaviour classes, the enemy tasks, then the components.
 */
#include "src/gameplay/stage/behaviours/BehaviourTypes.h"

#include "engine/behaviour/BehaviourSystem.h"
#include "src/composition/InjectableTypes.h"
#include "src/gameplay/stage/behaviours/BulletWaveBehavior.h"
#include "src/gameplay/stage/behaviours/ClockShootBehavior.h"
#include "src/gameplay/stage/behaviours/EnemyAgentCharacter.h"
#include "src/gameplay/stage/behaviours/EnemyTasks.h"
#include "src/gameplay/stage/behaviours/EnemyTurnManager.h"
#include "src/gameplay/stage/behaviours/FollowTargetBehavior.h"

namespace Rollshot::Stage {

void RegisterBehaviourTypes() {
    using Rollshot::Composition::RegisterInjectable;
    // The qualified name matters: an unqualified call would find this function itself and recurse
    // without end.
    Engine::Behaviour::RegisterBehaviourTypes();
    RegisterEnemyTasks();
    // EnemyAgentCharacter, like the two shooting behaviours below, declares injections, which is
    // why it takes the injectable route.
    RegisterInjectable<EnemyAgentCharacter>();
    Engine::ClassRegistry::Register<FollowTargetBehavior>();
    RegisterInjectable<BulletWaveBehavior>();
    RegisterInjectable<ClockShootBehavior>();
    RegisterInjectable<EnemyTurnManager>();
}

}  // namespace Rollshot::Stage
