#include "src/gameplay/sandbox/SandboxProjectContext.h"

#include "engine/core/SceneObject.h"
#include "src/toolbox/RoutineRunner.h"

namespace Rollshot::Sandbox {

void SandboxProjectContext::OnInjectStart() {
    Engine::SceneObject& object = GetSceneObject().CreateChild("RoutineRunner");
    InjectAndBind<Rollshot::Toolbox::RoutineRunner>(
        &object.AddComponent<Rollshot::Toolbox::RoutineRunner>());
}

}  // namespace Rollshot::Sandbox
