/*
 * Each engine callback raises its event directly, so subscribers run within that same call.
 */
#include "src/toolbox/RoutineRunner.h"

namespace Rollshot::Toolbox {

void RoutineRunner::Update() {
    if (OnUpdate.HasSubscribers()) {
        OnUpdate.Raise();
    }
}

void RoutineRunner::LateUpdate() {
    OnLateUpdate.Raise();
}

void RoutineRunner::FixedUpdate() {
    OnFixedUpdate.Raise();
}

}  // namespace Rollshot::Toolbox
