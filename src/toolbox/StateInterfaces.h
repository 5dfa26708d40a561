#pragma once

namespace Rollshot::Toolbox {

// A state of a GenericStateMachine; it implements any of the interfaces below as well.
class IState {
public:
    virtual ~IState() = default;
};

class IEnterState {
public:
    virtual ~IEnterState() = default;
    virtual void OnEnter() = 0;
};

class IExitState {
public:
    virtual ~IExitState() = default;
    virtual void OnExit() = 0;
};

class IUpdateState {
public:
    virtual ~IUpdateState() = default;
    virtual void OnUpdate() = 0;
};

class ILateUpdateState {
public:
    virtual ~ILateUpdateState() = default;
    virtual void OnLateUpdate() = 0;
};

}  // namespace Rollshot::Toolbox
