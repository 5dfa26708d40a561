/*
 * Passes a component's requests on to its scene object and to the runtime, which handles enable
 * changes and routines.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _object->GetTransform();
}

const std::string& Component::Name() const {
    return _object->Name();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    // Set before the runtime is told, so that it sees the new state. Templates and objects outside
    // a scene just store the flag.
    _enabled = enabled;
    if (_object && _object->GetScene() && !_object->IsTemplate()) {
        Runtime::Instance().OnEnabledChanged(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _object && _object->ActiveInHierarchy() && !IsDestroyed();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsActiveAndEnabled()) {
        Log::Error("Routine not started: {} is inactive", _object ? _object->Name() : "?");
        return {};
    }
    return Runtime::Instance().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    // The handle does not keep the routine's state alive; once that is gone, stopping does
    // nothing.
    if (auto state = handle.State().lock()) {
        Runtime::Instance().Routines().Stop(state.get());
    }
}

void Component::StopAllRoutines() {
    Runtime::Instance().Routines().StopAll(*this);
}

}  // namespace Engine
