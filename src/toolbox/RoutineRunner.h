#pragma once

#include "engine/core/Component.h"
#include "src/toolbox/AtomicEvent.h"

namespace Rollshot::Toolbox {

// Forwards the engine's frame callbacks as events for plain objects, and hosts their timed
// routines. Subscribers are called directly: one that throws ends that event's pass for the
// frame, and the engine logs the error.
class RoutineRunner : public Engine::Component {
public:
    Rollshot::Toolbox::AtomicEvent<> OnUpdate;
    Rollshot::Toolbox::AtomicEvent<> OnLateUpdate;
    Rollshot::Toolbox::AtomicEvent<> OnFixedUpdate;

    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
};

}  // namespace Rollshot::Toolbox
