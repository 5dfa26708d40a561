#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour/Value.h"

namespace Engine {
class Component;
}

namespace Engine::Behaviour {

struct AgentProperty;

// A variable a graph declares: its name, type and starting value, or the agent property it
// mirrors.
struct VariableDecl {
    std::string name;
    VarType type = VarType::Float;
    Value initial;
    const AgentProperty* property = nullptr;
};

// The typed variables of one agent's tree. Indices are fixed when the tree is built, so reads
// and writes by index cost nothing; a variable bound to an agent property reads it anew each
// time and cannot be written.
class Blackboard {
public:
    Blackboard() = default;
    explicit Blackboard(const std::vector<VariableDecl>& decls);

    size_t Count() const { return _values.size(); }
    // -1 when there is no such variable.
    int Find(std::string_view name) const;
    const std::string& NameAt(int index) const {
        return (*_decls)[static_cast<size_t>(index)].name;
    }
    VarType TypeAt(int index) const { return (*_decls)[static_cast<size_t>(index)].type; }
    bool IsBound(int index) const { return _sources[static_cast<size_t>(index)] != nullptr; }

    Value ReadValue(int index) const;
    template <typename T>
    T Read(int index) const {
        return ReadValue(index).As<T>();
    }
    // Throws std::logic_error for a bound variable or a value of another type.
    void WriteValue(int index, const Value& value);
    template <typename T>
    void Write(int index, T value) {
        WriteValue(index, Value::Of(value));
    }

    // By name, for code outside the hot path; throws std::out_of_range for an unknown name.
    template <typename T>
    T Get(std::string_view name) const {
        return Read<T>(Require(name));
    }
    template <typename T>
    void Set(std::string_view name, T value) {
        Write<T>(Require(name), value);
    }

    void BindSource(int index, const Component* source) {
        _sources[static_cast<size_t>(index)] = source;
    }

private:
    int Require(std::string_view name) const;

    const std::vector<VariableDecl>* _decls = nullptr;
    std::vector<Value> _values;
    std::vector<const Component*> _sources;
};

}  // namespace Engine::Behaviour
