/*
 * Ties one behaviour tree to the enabled life of a component. Enabling builds the tree if there is
 * none and then joins the per-frame system; disabling leaves that system first and then stops the
 * tree, which is kept for the next enable, so starting values are not applied again. Changing the
 * graph drops the tree and, on an active component, builds the next one at once.
 */
#include "engine/behaviour/BehaviourTreeOwner.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/behaviour/BehaviourSystem.h"

namespace Engine::Behaviour {

void BehaviourTreeOwner::SetGraph(const BehaviourGraph* value) {
    if (value == graph) {
        return;
    }
    // Stopping first lets running tasks get OnStop while the old tree and its blackboard still
    // exist.
    if (_tree) {
        _tree->Stop();
        _tree.reset();
    }
    graph = value;
    // An inactive component is left without a tree, and OnEnable builds it from the new graph. The
    // same happens on a later enable if Build throws here.
    if (IsActiveAndEnabled()) {
        Build();
    }
}

void BehaviourTreeOwner::Build() {
    if (!graph) {
        return;
    }
    // Built aside and kept only once every starting value is in, so that a refused value
    // leaves no half-set tree behind to run on a later enable.
    auto tree = std::make_unique<BehaviourTree>(*graph, GetSceneObject());
    ApplyStartingValues(tree->GetBlackboard());
    _tree = std::move(tree);
}

void BehaviourTreeOwner::ApplyStartingValues(Blackboard& board) const {
    // Starting values of this template, checked against the graph's variables.
    const Json& values = blackboard.value;
    if (values.is_null()) {
        return;
    }
    // With file "a.json", path "blackboard" and key "radius" the message starts "a.json:
    // blackboard.radius: ".
    auto fail = [&](const std::string& key, const std::string& what) {
        std::string where = blackboard.file.empty() ? "" : blackboard.file + ": ";
        where += blackboard.path.empty() ? key : blackboard.path + "." + key;
        throw std::runtime_error(where + ": " + what);
    };
    if (!values.is_object()) {
        fail("", "expected an object of variable values");
    }
    for (auto it = values.begin(); it != values.end(); ++it) {
        int index = board.Find(it.key());
        if (index < 0) {
            fail(it.key(),
                 fmt::format("graph {} has no variable \"{}\"", graph->AssetPath(), it.key()));
        }
        // Checked before writing so that the error names the file and key; the blackboard's own
        // std::logic_error knows neither.
        if (board.IsBound(index)) {
            fail(it.key(), "the variable mirrors an agent property and takes no value");
        }
        const Json& v = it.value();
        switch (board.TypeAt(index)) {
            case VarType::Bool:
                if (!v.is_boolean()) {
                    fail(it.key(), "expected true or false");
                }
                // The type given to get selects the Value::Of overload, and WriteValue refuses a
                // value whose type differs from the declared one.
                board.Write(index, v.get<bool>());
                break;
            case VarType::Int:
                if (!v.is_number_integer()) {
                    fail(it.key(), "expected a whole number");
                }
                board.Write(index, v.get<int>());
                break;
            case VarType::Float:
                // Whole numbers pass too, so 8 is stored as 8.0f.
                if (!v.is_number()) {
                    fail(it.key(), "expected a number");
                }
                board.Write(index, v.get<float>());
                break;
            case VarType::Vec3:
                if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
                    !v[2].is_number()) {
                    fail(it.key(), "expected [x, y, z]");
                }
                board.Write(index, Vec3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
                break;
        }
    }
}

void BehaviourTreeOwner::Tick() {
    if (_tree) {
        _tree->Tick();
    }
}

void BehaviourTreeOwner::OnEnable() {
    if (!_tree) {
        Build();
    }
    // Joining comes after Build, so a build that throws leaves the component out of the system.
    // Without a graph it still joins, and Tick does nothing.
    BehaviourSystem::Instance().Add(*this);
}

void BehaviourTreeOwner::OnDisable() {
    BehaviourSystem::Instance().Remove(*this);
    if (_tree) {
        _tree->Stop();
    }
}

}  // namespace Engine::Behaviour
