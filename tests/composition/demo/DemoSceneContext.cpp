#include "tests/composition/demo/DemoSceneContext.h"

#include "engine/core/Log.h"
#include "tests/composition/demo/DemoScoreBoard.h"

namespace Demo {

void DemoSceneContext::OnInjectStart() {
    InstantiateAndBind<DemoScoreBoard>();
    Engine::Log::Info("DemoSceneContext: bound DemoScoreBoard");
}

}  // namespace Demo
