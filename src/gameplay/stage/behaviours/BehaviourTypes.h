#pragma once

namespace Rollshot::Stage {

// Makes the enemy behaviours, their tasks and the behaviour-tree classes known to content and
// the injector. Idempotent.
void RegisterBehaviourTypes();

}  // namespace Rollshot::Stage
