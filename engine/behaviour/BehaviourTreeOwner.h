#pragma once

#include <memory>
#include <string>

#include "engine/behaviour/BehaviourGraph.h"
#include "engine/behaviour/BehaviourTree.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Engine::Behaviour {

// Runs an authored graph on its object: the tree is built when the component is first enabled
// (its tasks find their agent components then), ticked once per frame by the behaviour system
// while enabled, and stopped when disabled. Authored:
//   {"type": "BehaviourTreeOwner", "graph": "@behaviours/chaser", "blackboard": {"radius": 8}}
// where "blackboard" sets starting values of the graph's variables for this template.
class BehaviourTreeOwner : public Component {
public:
    static void DeclareFields(FieldTable<BehaviourTreeOwner>& f) {
        f.Field("graph", &BehaviourTreeOwner::graph);
        f.Field("blackboard", &BehaviourTreeOwner::blackboard);
    }

    const BehaviourGraph* Graph() const { return graph; }
    void SetGraph(const BehaviourGraph* value);
    // Null before the first enable.
    BehaviourTree* Tree() const { return _tree.get(); }
    Blackboard* GetBlackboard() const { return _tree ? &_tree->GetBlackboard() : nullptr; }
    std::string Trace() const { return _tree ? _tree->Trace() : std::string(); }

    // One tick of the tree (the behaviour system calls it once a frame).
    void Tick();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Build();
    void ApplyStartingValues(Blackboard& board) const;

    const BehaviourGraph* graph = nullptr;
    RawJson blackboard;
    std::unique_ptr<BehaviourTree> _tree;
};

}  // namespace Engine::Behaviour
