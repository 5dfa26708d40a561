#pragma once

#include "engine/behaviour/Value.h"

namespace Engine {
class Component;
}

namespace Engine::Behaviour {

class Blackboard;

// A parameter of a task: a value authored in the graph, or a binding to a blackboard variable
// of the same type, read each time it is asked for.
template <typename T>
class Param {
public:
    Param() = default;
    Param(T value) : _value(value) {}  // NOLINT: a default written as a plain value

    T Get() const;
    bool IsBound() const { return _variable >= 0; }

    // Set when the tree is built.
    void Bind(T value, int variable, const Blackboard* board) {
        _value = value;
        _variable = variable;
        _board = board;
    }

private:
    T _value{};
    int _variable = -1;
    const Blackboard* _board = nullptr;
};

// A leaf of a tree written by the game. OnExecute runs when the node starts; while it answers
// Running, OnUpdate runs on each later tick; OnStop runs once it ends, by its own result or
// because its branch was aborted.
class Task {
public:
    virtual ~Task() = default;

    virtual Status OnExecute() { return Status::Success; }
    virtual Status OnUpdate() { return Status::Success; }
    virtual void OnStop() {}

    Blackboard& GetBlackboard() const { return *_blackboard; }
    Component& AgentComponent() const { return *_agent; }

private:
    friend class BehaviourTree;
    Component* _agent = nullptr;
    Blackboard* _blackboard = nullptr;
};

// A task that drives one kind of agent component.
template <typename A>
class TaskOf : public Task {
public:
    A& Agent() const { return static_cast<A&>(AgentComponent()); }
};

}  // namespace Engine::Behaviour

#include "engine/behaviour/Blackboard.h"

namespace Engine::Behaviour {
template <typename T>
T Param<T>::Get() const {
    return _variable < 0 ? _value : _board->Read<T>(_variable);
}
}  // namespace Engine::Behaviour
