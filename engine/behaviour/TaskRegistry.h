#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/behaviour/Task.h"
#include "engine/behaviour/Value.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeKey.h"

namespace Engine::Behaviour {

// The agent component a task or a property needs, looked up from the tree's object: on the
// object itself, then below it, then above it.
template <typename A>
Component* FindAgent(SceneObject& owner) {
    if (A* a = owner.GetComponent<A>()) {
        return a;
    }
    if (A* a = owner.GetComponentInChildren<A>(true)) {
        return a;
    }
    return owner.GetComponentInParent<A>();
}

struct ParamInfo {
    std::string name;
    VarType type;
    // Points the task's parameter at its authored value or its variable.
    std::function<void(Task&, const Value& literal, int variable, const Blackboard* board)> bind;
};

struct TaskInfo {
    std::string name;
    std::string description;  // what the task does, for tools
    std::string category;
    std::string agentName;
    std::function<std::unique_ptr<Task>()> create;
    std::function<Component*(SceneObject&)> findAgent;
    std::vector<ParamInfo> params;

    const ParamInfo* FindParam(std::string_view param) const;
};

// A value of an agent component that a blackboard variable can be bound to ("from": name).
struct AgentProperty {
    std::string name;
    VarType type;
    std::string agentName;
    std::function<Component*(SceneObject&)> findAgent;
    std::function<Value(const Component&)> read;
};

// The parameters of a task class, declared next to it:
//   static void DeclareParameters(TaskParameters<Wander>& p) { p.Add("MaxRadius",
//   &Wander::MaxRadius); }
template <typename C>
class TaskParameters {
public:
    explicit TaskParameters(std::vector<ParamInfo>& list) : _list(list) {}

    template <typename T>
    TaskParameters& Add(std::string name, Param<T> C::*member) {
        _list.push_back(ParamInfo{
            std::move(name), VarTypeOf<T>::value,
            [member](Task& task, const Value& literal, int variable, const Blackboard* board) {
                (static_cast<C&>(task).*member).Bind(literal.As<T>(), variable, board);
            }});
        return *this;
    }

private:
    std::vector<ParamInfo>& _list;
};

template <typename T>
concept HasTaskParameters = requires(TaskParameters<T>& p) {
    T::DeclareParameters(p);
};

// Every task and agent property that graphs can name. The game registers its own at start-up.
class TaskRegistry {
public:
    // A task class T that drives agents of component class A.
    template <typename T, typename A>
    static const TaskInfo& Register(std::string name, std::string description,
                                    std::string category) {
        static_assert(std::is_base_of_v<Task, T> && std::is_base_of_v<Component, A>);
        TaskInfo info;
        info.name = std::move(name);
        info.description = std::move(description);
        info.category = std::move(category);
        info.agentName = TypeKey::Of<A>().Name();
        info.create = [] { return std::unique_ptr<Task>(std::make_unique<T>()); };
        info.findAgent = &FindAgent<A>;
        if constexpr (HasTaskParameters<T>) {
            TaskParameters<T> table(info.params);
            T::DeclareParameters(table);
        }
        return Add(std::move(info));
    }

    // A value of agent component A for blackboard variables: `read` returns bool, int, float or
    // Vec3.
    template <typename A, typename F>
    static const AgentProperty& RegisterProperty(std::string name, F read) {
        using R = std::invoke_result_t<F, const A&>;
        AgentProperty p;
        p.name = std::move(name);
        p.type = VarTypeOf<R>::value;
        p.agentName = TypeKey::Of<A>().Name();
        p.findAgent = &FindAgent<A>;
        p.read = [read](const Component& c) { return Value::Of(read(static_cast<const A&>(c))); };
        return AddProperty(std::move(p));
    }

    static const TaskInfo* Find(std::string_view name);
    static const AgentProperty* FindProperty(std::string_view name);
    static std::vector<const TaskInfo*> All();

private:
    static const TaskInfo& Add(TaskInfo info);
    static const AgentProperty& AddProperty(AgentProperty property);
};

}  // namespace Engine::Behaviour
