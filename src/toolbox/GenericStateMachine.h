#pragma once

#include <memory>
#include <type_traits>
#include <unordered_map>

#include "engine/core/TypeKey.h"
#include "src/toolbox/StateInterfaces.h"

namespace Rollshot::Toolbox {

// States are objects of state classes, made on first use and kept: going back to a state finds
// it as it was left.
class GenericStateMachine {
public:
    GenericStateMachine() = default;
    GenericStateMachine(const GenericStateMachine&) = delete;
    GenericStateMachine& operator=(const GenericStateMachine&) = delete;

    // OnExit of the current state, then OnEnter of T's one instance (also when T is current).
    template <typename T>
    T& ChangeState() {
        static_assert(std::is_base_of_v<IState, T> && std::is_default_constructible_v<T>);
        if (auto* exit = dynamic_cast<IExitState*>(currentState)) {
            exit->OnExit();
        }
        updateState = nullptr;
        lateUpdateState = nullptr;
        auto& slot = cache[Engine::TypeKey::Of<T>()];
        if (!slot) {
            slot = std::make_unique<T>();
        }
        T& state = static_cast<T&>(*slot);
        currentState = &state;
        updateState = dynamic_cast<IUpdateState*>(currentState);
        lateUpdateState = dynamic_cast<ILateUpdateState*>(currentState);
        if (auto* enter = dynamic_cast<IEnterState*>(currentState)) {
            enter->OnEnter();
        }
        return state;
    }

    void Update() {
        if (updateState) {
            updateState->OnUpdate();
        }
    }
    void LateUpdate() {
        if (lateUpdateState) {
            lateUpdateState->OnLateUpdate();
        }
    }

    IState* CurrentState() const { return currentState; }

private:
    IState* currentState = nullptr;
    IUpdateState* updateState = nullptr;
    ILateUpdateState* lateUpdateState = nullptr;
    std::unordered_map<Engine::TypeKey, std::unique_ptr<IState>> cache;
};

}  // namespace Rollshot::Toolbox
