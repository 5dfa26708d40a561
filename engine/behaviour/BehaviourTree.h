#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour/BehaviourGraph.h"
#include "engine/behaviour/Blackboard.h"
#include "engine/behaviour/Task.h"

namespace Engine {
class SceneObject;
}

namespace Engine::Behaviour {

// One agent's run of a graph: its blackboard, its tasks and the state of every node. Built once
// (which allocates); ticking allocates nothing. A tick runs from the root down to the running
// nodes; a finished root starts again on the next tick. Nodes left by their parent (a parallel
// that is decided, a guard that fails, Stop) are aborted: running tasks below them get OnStop.
class BehaviourTree {
public:
    // Finds the agent component of every task and property on `owner` or around it; throws
    // std::runtime_error naming the graph file and node when one is missing.
    BehaviourTree(const BehaviourGraph& graph, SceneObject& owner);
    ~BehaviourTree();
    BehaviourTree(const BehaviourTree&) = delete;
    BehaviourTree& operator=(const BehaviourTree&) = delete;

    Status Tick();
    // Aborts whatever runs; the next tick starts from the root.
    void Stop();

    Blackboard& GetBlackboard() { return _blackboard; }
    const Blackboard& GetBlackboard() const { return _blackboard; }
    const BehaviourGraph& Graph() const { return _graph; }
    int TickCount() const { return _tick; }
    // The task object of a task node (tests, tools).
    Task* TaskAt(int node) const { return _tasks[static_cast<size_t>(node)].get(); }

    // The tree as text, one node a line, indented by depth, with what each did on the last tick:
    //   sequence "attack" Running
    //     task LookAtTarget Success
    //     wait 1.5s Running
    //     task Attack -
    std::string Trace() const;

private:
    struct NodeState {
        bool active = false;  // entered and not finished
        bool done = false;    // finished inside the current run of a parallel parent
        Status result = Status::Running;
        int index = 0;  // current child, repeat count, task started
        double start = 0;
        float duration = 0;
        double readyAt = -1;  // cooldown: game time from which the child may run again
        int lastTick = -1;
        Status lastResult = Status::Running;
        int abortedTick = -1;
    };

    Status Run(int node);
    Status Step(int node, NodeState& state);
    void Enter(int node, NodeState& state);
    void Abort(int node);
    bool Evaluate(const GraphNode& node) const;
    float SecondsOf(const FloatSource& source) const;
    void TraceNode(int node, int depth, std::string& out) const;

    const BehaviourGraph& _graph;
    Blackboard _blackboard;
    std::vector<NodeState> _states;
    std::vector<std::unique_ptr<Task>> _tasks;
    int _tick = 0;
};

}  // namespace Engine::Behaviour
