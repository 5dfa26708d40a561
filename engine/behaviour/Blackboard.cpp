/*
 * Stores one tree's variables and gives the text names of statuses and variable types. A name is
 * resolved to an index by linear search, and that index serves the declarations, values and
 * sources alike. A variable with a source is read from its component and its stored value is
 * ignored.
 */
#include "engine/behaviour/Blackboard.h"

#include <stdexcept>

#include "engine/behaviour/TaskRegistry.h"

namespace Engine::Behaviour {

const char* ToString(Status status) {
    switch (status) {
        case Status::Running:
            return "Running";
        case Status::Success:
            return "Success";
        case Status::Failure:
            return "Failure";
    }
    return "?";
}

const char* ToString(VarType type) {
    switch (type) {
        case VarType::Bool:
            return "bool";
        case VarType::Int:
            return "int";
        case VarType::Float:
            return "float";
        case VarType::Vec3:
            return "vec3";
    }
    return "?";
}

// Compares against ToString, so parsing and printing share one spelling. A new type must join this
// list too. On failure `out` is left untouched.
bool ParseVarType(std::string_view name, VarType& out) {
    for (VarType t : {VarType::Bool, VarType::Int, VarType::Float, VarType::Vec3}) {
        if (name == ToString(t)) {
            out = t;
            return true;
        }
    }
    return false;
}

// Only a pointer to the declarations is kept, so that list must outlive the blackboard. Every
// variable starts unbound.
Blackboard::Blackboard(const std::vector<VariableDecl>& decls)
    : _decls(&decls), _sources(decls.size(), nullptr) {
    _values.reserve(decls.size());
    for (const auto& d : decls) {
        _values.push_back(d.initial);
    }
}

// The first of two equal names wins. Looping over the values keeps a default-constructed
// blackboard, whose declarations are null, from being dereferenced.
int Blackboard::Find(std::string_view name) const {
    for (size_t i = 0; i < _values.size(); ++i) {
        if ((*_decls)[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int Blackboard::Require(std::string_view name) const {
    int index = Find(name);
    if (index < 0) {
        throw std::out_of_range("no blackboard variable \"" + std::string(name) + "\"");
    }
    return index;
}

Value Blackboard::ReadValue(int index) const {
    auto i = static_cast<size_t>(index);
    if (const Component* source = _sources[i]) {
        return (*_decls)[i].property->read(*source);
    }
    return _values[i];
}

void Blackboard::WriteValue(int index, const Value& value) {
    auto i = static_cast<size_t>(index);
    const VariableDecl& decl = (*_decls)[i];
    if (_sources[i]) {
        throw std::logic_error("blackboard variable \"" + decl.name + "\" mirrors " +
                               decl.property->name + " and cannot be written");
    }
    // Nothing is converted: writing the int 3 to a float variable throws.
    if (value.type != decl.type) {
        throw std::logic_error("blackboard variable \"" + decl.name + "\" is a " +
                               ToString(decl.type) + ", not a " + ToString(value.type));
    }
    _values[i] = value;
}

}  // namespace Engine::Behaviour
