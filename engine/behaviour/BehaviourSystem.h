#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Engine {
class Runtime;
}

namespace Engine::Behaviour {

class BehaviourTreeOwner;

// Ticks every enabled tree once per frame, in the frame step "BehaviourTrees" right after the
// components' updates, in the order the trees were enabled. A Runtime service. The debug console
// gets "Behaviour trees": pick a tree by its number and log its trace.
class BehaviourSystem {
public:
    static constexpr const char* FrameStepName = "BehaviourTrees";
    static constexpr const char* DebugName = "Behaviour trees";

    static BehaviourSystem& Instance();

    BehaviourSystem();
    ~BehaviourSystem();
    BehaviourSystem(const BehaviourSystem&) = delete;
    BehaviourSystem& operator=(const BehaviourSystem&) = delete;

    void Add(BehaviourTreeOwner& owner);
    void Remove(BehaviourTreeOwner& owner);
    std::size_t Count() const { return _count; }
    // The n-th enabled tree, or null.
    BehaviourTreeOwner* At(std::size_t n) const;
    // "<object>: <graph>" and the trace of the tree picked in the debug console, as one text.
    std::string TraceOfPicked() const;

    // The frame step; trees enabled during it tick from the next frame on.
    void TickAll();

private:
    Runtime* _runtime = nullptr;
    std::vector<BehaviourTreeOwner*> _owners;  // null where one left during a tick
    std::size_t _count = 0;
    bool _ticking = false;
    bool _holes = false;
    int _traced = 0;
};

// Makes BehaviourGraph and BehaviourTreeOwner known to content. Idempotent.
void RegisterBehaviourTypes();

}  // namespace Engine::Behaviour
