#include "tests/composition/demo/DemoProjectContext.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "src/toolbox/RoutineRunner.h"
#include "tests/composition/demo/DemoClock.h"

namespace Demo {

void DemoProjectContext::OnInjectStart() {
    using Rollshot::Toolbox::RoutineRunner;
    Engine::SceneObject& runnerObject = GetSceneObject().CreateChild("RoutineRunner");
    auto& runner = runnerObject.AddComponent<RoutineRunner>();
    InjectAndBind<RoutineRunner>(&runner);
    Engine::Log::Info("DemoProjectContext: bound RoutineRunner");
    InstantiateAndBind<DemoClock>();
    Engine::Log::Info("DemoProjectContext: bound DemoClock");
}

}  // namespace Demo
