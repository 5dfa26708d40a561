/*
 * Maps the controller asset's keys to members and resolves the names its transitions and
 * conditions use. FindState and FindParameter turn a name into a vector index, and Validate checks
 * that the references resolve. The animator validates a controller when it takes it up and
 * afterwards uses the indices without testing for -1.
 */
#include "engine/render/AnimatorController.h"

#include <stdexcept>

namespace Engine {

void AnimatorParameter::DeclareFields(FieldTable<AnimatorParameter>& f) {
    f.Field("name", &AnimatorParameter::name);
    f.Field("kind", &AnimatorParameter::kind);
    f.Field("defaultFloat", &AnimatorParameter::defaultFloat);
    f.Field("defaultInt", &AnimatorParameter::defaultInt);
    f.Field("defaultBool", &AnimatorParameter::defaultBool);
}

void AnimatorCondition::DeclareFields(FieldTable<AnimatorCondition>& f) {
    f.Field("parameter", &AnimatorCondition::parameter);
    f.Field("mode", &AnimatorCondition::mode);
    f.Field("threshold", &AnimatorCondition::threshold);
}

void AnimatorState::DeclareFields(FieldTable<AnimatorState>& f) {
    f.Field("name", &AnimatorState::name);
    f.Field("clip", &AnimatorState::clip);
    f.Field("speed", &AnimatorState::speed);
}

void AnimatorTransition::DeclareFields(FieldTable<AnimatorTransition>& f) {
    f.Field("from", &AnimatorTransition::from);
    f.Field("to", &AnimatorTransition::to);
    f.Field("conditions", &AnimatorTransition::conditions);
    f.Field("hasExitTime", &AnimatorTransition::hasExitTime);
    f.Field("exitTime", &AnimatorTransition::exitTime);
    f.Field("duration", &AnimatorTransition::duration);
}

void AnimatorController::DeclareFields(FieldTable<AnimatorController>& f) {
    f.Field("defaultState", &AnimatorController::defaultState);
    f.Field("parameters", &AnimatorController::parameters);
    f.Field("states", &AnimatorController::states);
    f.Field("transitions", &AnimatorController::transitions);
}

// The match is exact, and of two states with the same name only the first can be reached; Validate
// does not reject duplicates.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The index also addresses the animator's own list of values, so parameters must not be added,
// removed or reordered while an animator runs this controller.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Stops at the first problem found, with the place in the message, such as transitions[2].to. It
// does not compare a condition's mode with its parameter's kind.
void AnimatorController::Validate() const {
    std::string where = AssetPath().empty() ? std::string("animator controller") : AssetPath();
    auto fail = [&](const std::string& what) { throw std::invalid_argument(where + ": " + what); };
    if (!defaultState.empty() && FindState(defaultState) < 0) {
        fail("defaultState: no state \"" + defaultState + "\"");
    }
    for (size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        std::string at = "transitions[" + std::to_string(i) + "]";
        // An empty name or "Any" is a wildcard here, even if a state is called "Any". The target
        // has no wildcard and must name a state.
        if (!t.from.empty() && t.from != "Any" && FindState(t.from) < 0) {
            fail(at + ".from: no state \"" + t.from + "\"");
        }
        if (FindState(t.to) < 0) {
            fail(at + ".to: no state \"" + t.to + "\"");
        }
        for (const AnimatorCondition& c : t.conditions) {
            if (FindParameter(c.parameter) < 0) {
                fail(at + ".conditions: no parameter \"" + c.parameter + "\"");
            }
        }
    }
}

}  // namespace Engine
