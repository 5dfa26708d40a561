#include "src/toolbox/RoutineRunner.h"

namespace Harvel::Runtime::Utils {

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

}  // namespace Harvel::Runtime::Utils
