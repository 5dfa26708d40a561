/*
 * Keeps the program-wide lists of tasks and agent properties that graphs look up by name. Each
 * list is a local static created on first use, so registration does not depend on the order in
 * which other statics are initialised. Entries are added but never removed, and lookups scan in
 * registration order.
 */
#include "engine/behaviour/TaskRegistry.h"

#include <deque>

namespace Engine::Behaviour {
namespace {

// Deques keep the registered entries in place, since nodes of loaded graphs point at them.
std::deque<TaskInfo>& Tasks() {
    static std::deque<TaskInfo> tasks;
    return tasks;
}
std::deque<AgentProperty>& Properties() {
    static std::deque<AgentProperty> properties;
    return properties;
}

}  // namespace

// The result points into `params`, so it holds only while this TaskInfo and its list stay
// unchanged.
const ParamInfo* TaskInfo::FindParam(std::string_view param) const {
    for (const auto& p : params) {
        if (p.name == param) {
            return &p;
        }
    }
    return nullptr;
}

// A second entry under a known name is dropped even if its parameters differ, and the caller gets
// the first one.
const TaskInfo& TaskRegistry::Add(TaskInfo info) {
    for (const auto& t : Tasks()) {
        if (t.name == info.name) {
            return t;  // registering again changes nothing
        }
    }
    return Tasks().emplace_back(std::move(info));
}

const AgentProperty& TaskRegistry::AddProperty(AgentProperty property) {
    for (const auto& p : Properties()) {
        if (p.name == property.name) {
            return p;
        }
    }
    return Properties().emplace_back(std::move(property));
}

const TaskInfo* TaskRegistry::Find(std::string_view name) {
    for (const auto& t : Tasks()) {
        if (t.name == name) {
            return &t;
        }
    }
    return nullptr;
}

const AgentProperty* TaskRegistry::FindProperty(std::string_view name) {
    for (const auto& p : Properties()) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

// The vector is a snapshot that misses later registrations, but its pointers stay good.
std::vector<const TaskInfo*> TaskRegistry::All() {
    std::vector<const TaskInfo*> all;
    for (const auto& t : Tasks()) {
        all.push_back(&t);
    }
    return all;
}

}  // namespace Engine::Behaviour
