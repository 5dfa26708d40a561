#pragma once

#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Reflection.h"
#include "engine/render/AnimationClip.h"

namespace Engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType kind = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;

    static void DeclareFields(FieldTable<AnimatorParameter>& f);
};

// A test on one parameter: If / IfNot for bools and triggers, Greater / Less for numbers, Equals
// / NotEqual for ints.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;

    static void DeclareFields(FieldTable<AnimatorCondition>& f);
};

struct AnimatorState {
    std::string name;
    const AnimationClip* clip = nullptr;  // none: the state holds the pose it found
    float speed = 1.0f;

    static void DeclareFields(FieldTable<AnimatorState>& f);
};

// From `from` ("" or "Any": from every state but `to`) to `to` when every condition holds and,
// with `hasExitTime`, once the state has played `exitTime` of its clip (normalised: 1 is one
// length). A transition with neither conditions nor exit time never fires. Triggers that a
// transition used are reset when it fires. Over `duration` seconds the new state fades in over
// the old one (0: at once).
struct AnimatorTransition {
    std::string from;
    std::string to;
    float duration = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;

    static void DeclareFields(FieldTable<AnimatorTransition>& f);
};

// The state machine an animator runs, authored as a data asset:
//   {"type": "AnimatorController", "defaultState": "Hidden",
//    "parameters": [{"name": "Open", "kind": "Bool"}],
//    "states": [{"name": "Hidden", "clip": "@ui/anim/hidden"}, {"name": "Shown", ...}],
//    "transitions": [{"from": "Hidden", "to": "Shown",
//                     "conditions": [{"parameter": "Open", "mode": "If"}]}]}
class AnimatorController : public DataAsset {
public:
    std::string defaultState;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    static void DeclareFields(FieldTable<AnimatorController>& f);

    // The index of a state or parameter by name, or -1.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    // Throws std::invalid_argument naming the asset and what is wrong: a transition or the
    // default state naming a state that does not exist, a condition on an unknown parameter.
    void Validate() const;
};

}  // namespace Engine

template <>
struct Engine::EnumNames<Engine::AnimatorParameterType> {
    using T = Engine::AnimatorParameterType;
    static constexpr std::array<std::pair<std::string_view, T>, 4> values{
        {{"Float", T::Float}, {"Int", T::Int}, {"Bool", T::Bool}, {"Trigger", T::Trigger}}};
};
template <>
struct Engine::EnumNames<Engine::AnimatorConditionMode> {
    using M = Engine::AnimatorConditionMode;
    static constexpr std::array<std::pair<std::string_view, M>, 6> values{
        {{"If", M::If},
         {"IfNot", M::IfNot},
         {"Greater", M::Greater},
         {"Less", M::Less},
         {"Equals", M::Equals},
         {"NotEqual", M::NotEqual}}};
};
