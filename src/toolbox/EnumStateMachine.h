#pragma once

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace Rollshot::Toolbox {

// The callbacks of one state; each may be empty.
struct EnumStateInfo {
    std::function<void()> EnterAction;
    std::function<void()> UpdateAction;
    std::function<void()> LateUpdateAction;
    std::function<void()> ExitAction;
};

// States named by the values of an enumeration, each with its callbacks. The map of states
// belongs to the caller and must outlive the machine.
template <typename E>
class EnumStateMachine {
    static_assert(std::is_enum_v<E>);

public:
    explicit EnumStateMachine(const std::map<E, EnumStateInfo>& states) : states(states) {}

    // Exit callback of the current state, then the enter callback of `state` (also when it is
    // the current one). An unregistered state throws and changes nothing.
    void ChangeState(E state) {
        auto it = states.find(state);
        if (it == states.end()) {
            throw std::invalid_argument("State is not registered");
        }
        if (currentState && currentStateInfo->ExitAction) {
            currentStateInfo->ExitAction();
        }
        currentState = state;
        currentStateInfo = &it->second;
        if (currentStateInfo->EnterAction) {
            currentStateInfo->EnterAction();
        }
    }

    // False before the first ChangeState.
    bool IsCurrentState(E stateId) const { return currentState && *currentState == stateId; }

    // Do nothing before the first ChangeState.
    void Update() {
        if (currentStateInfo && currentStateInfo->UpdateAction) {
            currentStateInfo->UpdateAction();
        }
    }
    void LateUpdate() {
        if (currentStateInfo && currentStateInfo->LateUpdateAction) {
            currentStateInfo->LateUpdateAction();
        }
    }

    std::optional<E> CurrentState() const { return currentState; }

private:
    std::optional<E> currentState;
    const EnumStateInfo* currentStateInfo = nullptr;
    const std::map<E, EnumStateInfo>& states;
};

}  // namespace Rollshot::Toolbox
