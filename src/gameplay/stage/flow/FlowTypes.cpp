#include "src/gameplay/stage/flow/FlowTypes.h"

#include "src/composition/InjectableTypes.h"
#include "src/gameplay/stage/flow/GameplayContext.h"
#include "src/gameplay/stage/flow/GameplayManager.h"
#include "src/gameplay/stage/flow/UltimateManager.h"

namespace Rollshot::Stage {

void RegisterFlowTypes() {
    Rollshot::Composition::RegisterInjectable<GameplayContext>();
    Rollshot::Composition::RegisterInjectable<GameplayManager>();
    Rollshot::Composition::RegisterInjectable<UltimateManager>();
}

}  // namespace Rollshot::Stage
