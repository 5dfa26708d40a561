#pragma once

#include <string_view>

#include "engine/core/Math.h"

namespace Engine::Behaviour {

// What a node reports when it is ticked.
enum class Status { Running, Success, Failure };

const char* ToString(Status status);

// The kinds of value a blackboard holds and a task parameter takes.
enum class VarType { Bool, Int, Float, Vec3 };

const char* ToString(VarType type);
// "bool", "int", "float", "vec3"; false when the name is none of them.
bool ParseVarType(std::string_view name, VarType& out);

// One typed value. Only the member of its type is meaningful.
struct Value {
    VarType type = VarType::Float;
    bool b = false;
    int i = 0;
    float f = 0;
    Vec3 v;

    static Value Of(bool x) {
        Value r;
        r.type = VarType::Bool;
        r.b = x;
        return r;
    }
    static Value Of(int x) {
        Value r;
        r.type = VarType::Int;
        r.i = x;
        return r;
    }
    static Value Of(float x) {
        Value r;
        r.type = VarType::Float;
        r.f = x;
        return r;
    }
    static Value Of(Vec3 x) {
        Value r;
        r.type = VarType::Vec3;
        r.v = x;
        return r;
    }

    template <typename T>
    T As() const;
};

template <typename T>
struct VarTypeOf;
template <>
struct VarTypeOf<bool> {
    static constexpr VarType value = VarType::Bool;
};
template <>
struct VarTypeOf<int> {
    static constexpr VarType value = VarType::Int;
};
template <>
struct VarTypeOf<float> {
    static constexpr VarType value = VarType::Float;
};
template <>
struct VarTypeOf<Vec3> {
    static constexpr VarType value = VarType::Vec3;
};

template <>
inline bool Value::As<bool>() const {
    return b;
}
template <>
inline int Value::As<int>() const {
    return i;
}
template <>
inline float Value::As<float>() const {
    return f;
}
template <>
inline Vec3 Value::As<Vec3>() const {
    return v;
}

}  // namespace Engine::Behaviour
