#pragma once

#include <functional>
#include <string>

#include "engine/core/TypeKey.h"

namespace Rollshot::Composition {

// The marker of an injected field: the id it asks for (empty: the object bound without id).
struct InjectAttribute {
    std::string Id;
};

// A handle to an injected field: the type it asks for, and how to store a value into it.
struct FieldInfo {
    Engine::TypeKey FieldType;
    // (the object, as its own class; the value, as FieldType)
    std::function<void(void* object, void* value)> SetValue;
};

// One injection point of a class.
struct InjectFieldInfo {
    Rollshot::Composition::FieldInfo FieldInfo;
    Rollshot::Composition::InjectAttribute InjectAttribute;
};

}  // namespace Rollshot::Composition
