/*
 * Runs one loaded graph for one scene object. The graph is shared, read-only structure; what
 * changes while running sits in _states and _tasks, which use the same indices as the graph's
 * nodes, and in the blackboard. Tick calls Run on node 0, and Run enters a node that is not
 * active, steps it and keeps it active while it reports Running, so the next tick resumes where
 * this one left off. Abort ends active nodes early, and Trace reads the tick stamps that Run and
 * Abort leave behind.
 */
#include "engine/behaviour/BehaviourTree.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/behaviour/TaskRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Engine::Behaviour {

// Resolves everything the tree needs from its owner up front and throws if the graph is not loaded
// or a component is absent, so ticking never has to look for an agent.
BehaviourTree::BehaviourTree(const BehaviourGraph& graph, SceneObject& owner)
    : _graph(graph), _blackboard(graph.Variables()) {
    if (!graph.IsLoaded() || graph.Nodes().empty()) {
        throw std::runtime_error("behaviour graph " + graph.AssetPath() + " is not loaded");
    }
    const auto& vars = graph.Variables();
    for (size_t i = 0; i < vars.size(); ++i) {
        // A variable with a property mirrors a component of the owner, so the blackboard needs
        // that component before anything reads the variable.
        if (const AgentProperty* p = vars[i].property) {
            Component* source = p->findAgent(owner);
            if (!source) {
                throw std::runtime_error(fmt::format(
                    "{}: variable \"{}\" mirrors {} of a {}, and {} has none", graph.AssetPath(),
                    vars[i].name, p->name, p->agentName, owner.Name()));
            }
            _blackboard.BindSource(static_cast<int>(i), source);
        }
    }
    const auto& nodes = graph.Nodes();
    _states.resize(nodes.size());
    // Slots of nodes that are not tasks stay null; Step and Abort index _tasks for task nodes
    // only.
    _tasks.resize(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const GraphNode& node = nodes[i];
        if (node.kind != NodeKind::Task) {
            continue;
        }
        Component* agent = node.task->findAgent(owner);
        if (!agent) {
            throw std::runtime_error(fmt::format("{}: task {} needs a {}, and {} has none",
                                                 node.where, node.task->name, node.task->agentName,
                                                 owner.Name()));
        }
        auto task = node.task->create();
        task->_agent = agent;
        task->_blackboard = &_blackboard;
        for (const ParamBinding& b : node.params) {
            // The binder gets both the literal and the variable index; an index of -1 means that
            // no variable was named.
            node.task->params[b.param].bind(*task, b.literal, b.variable, &_blackboard);
        }
        _tasks[i] = std::move(task);
    }
}

BehaviourTree::~BehaviourTree() = default;

Status BehaviourTree::Tick() {
    // Advanced before the run so that the stamps set during it belong to this tick. Once the root
    // has finished it is inactive, and the following Tick starts it afresh.
    ++_tick;
    return Run(0);
}

void BehaviourTree::Stop() {
    Abort(0);
}

Status BehaviourTree::Run(int node) {
    NodeState& state = _states[static_cast<size_t>(node)];
    // Enter runs once per activation. A node that returned Running is still active and goes
    // straight to Step.
    if (!state.active) {
        state.active = true;
        Enter(node, state);
    }
    Status result = Step(node, state);
    // Step may have run the subtree; the state is still in place (the vector never grows).
    state.lastTick = _tick;
    state.lastResult = result;
    if (result != Status::Running) {
        state.active = false;
    }
    return result;
}

void BehaviourTree::Enter(int node, NodeState& state) {
    const GraphNode& n = _graph.Nodes()[static_cast<size_t>(node)];
    // The meaning of index depends on the kind: the current child of a sequence or selector, the
    // finished runs of a repeat, or whether a task has begun. The readyAt of a cooldown is
    // deliberately not reset here, because it has to outlast the activation that set it.
    state.index = 0;
    switch (n.kind) {
        case NodeKind::Parallel:
            for (int c : n.children) {
                // Forgets the results of the previous activation; otherwise Step would count them
                // again without running the children.
                _states[static_cast<size_t>(c)].done = false;
            }
            break;
        case NodeKind::Wait: {
            state.start = Time::GameTime();
            // The length is fixed on entry, so a variable that changes during the wait does not
            // alter it. A maximum not above the minimum is ignored: 2 and 1 give a wait of 2
            // seconds.
            float seconds = SecondsOf(n.seconds);
            if (n.randomLength) {
                float longest = SecondsOf(n.maxSeconds);
                seconds = longest > seconds ? Random::Instance().Range(seconds, longest) : seconds;
            }
            state.duration = seconds;
            break;
        }
        default:
            break;
    }
}

Status BehaviourTree::Step(int node, NodeState& state) {
    const GraphNode& n = _graph.Nodes()[static_cast<size_t>(node)];
    const auto& children = n.children;
    switch (n.kind) {
        case NodeKind::Sequence:
        case NodeKind::Selector: {
            // A sequence stops at the first failure, a selector at the first success.
            Status stop = n.kind == NodeKind::Sequence ? Status::Failure : Status::Success;
            // Starts at the stored index, so children already passed are not run again. If A
            // succeeds and B is running, index stays 1 and the next tick of the sequence begins
            // with B.
            while (state.index < static_cast<int>(children.size())) {
                Status r = Run(children[static_cast<size_t>(state.index)]);
                if (r == Status::Running) {
                    return Status::Running;
                }
                if (r == stop) {
                    return stop;
                }
                ++state.index;
            }
            // Reached when no child gave the stopping result, which includes having no children: a
            // sequence then succeeds and a selector fails.
            return stop == Status::Failure ? Status::Success : Status::Failure;
        }
        case NodeKind::Parallel: {
            int successes = 0;
            int failures = 0;
            for (int c : children) {
                NodeState& cs = _states[static_cast<size_t>(c)];
                // A finished child keeps its result and is not run again while its siblings go on;
                // the totals are recounted from these flags on each tick.
                if (!cs.done) {
                    Status r = Run(c);
                    if (r != Status::Running) {
                        cs.done = true;
                        cs.result = r;
                    }
                }
                if (cs.done) {
                    (cs.result == Status::Success ? successes : failures)++;
                }
            }
            int all = static_cast<int>(children.size());
            Status result = Status::Running;
            // Failure is tested first and wins a tie: with both policies One, a success and a
            // failure in the same tick give Failure. With both policies All, one success and one
            // failure out of two meet neither rule and fall through to the last branch.
            if (failures > 0 && (n.failurePolicy == Policy::One || failures == all)) {
                result = Status::Failure;
            } else if (successes > 0 && (n.successPolicy == Policy::One || successes == all)) {
                result = Status::Success;
            } else if (successes + failures == all) {
                result = Status::Failure;  // every child is done and the success rule was not met
            }
            if (result != Status::Running) {
                for (int c : children) {
                    // Stops the children still running; for those that have finished, Abort
                    // returns at once.
                    Abort(c);
                }
            }
            return result;
        }
        case NodeKind::Repeat: {
            // One run of the child per tick at most, so a child that ends at once cannot spin.
            Status r = Run(children[0]);
            if (r == Status::Running) {
                return Status::Running;
            }
            // Counts finished runs whatever their result. With a count of 3 the first two runs
            // give Running and the third gives Success; a count of 0 or less never ends by itself.
            ++state.index;
            if (n.count > 0 && state.index >= n.count) {
                return Status::Success;
            }
            return Status::Running;
        }
        case NodeKind::Inverter: {
            Status r = Run(children[0]);
            if (r == Status::Running) {
                return r;
            }
            return r == Status::Success ? Status::Failure : Status::Success;
        }
        case NodeKind::Succeeder: {
            Status r = Run(children[0]);
            return r == Status::Running ? r : Status::Success;
        }
        case NodeKind::Wait:
            return Time::GameTime() - state.start >= state.duration ? Status::Success
                                                                    : Status::Running;
        case NodeKind::Cooldown: {
            // The cooldown blocks starts, not a child in progress, which must keep getting its
            // ticks.
            bool childRunning = _states[static_cast<size_t>(children[0])].active;
            if (!childRunning && state.readyAt >= 0 && Time::GameTime() < state.readyAt) {
                return Status::Failure;
            }
            Status r = Run(children[0]);
            if (r != Status::Running) {
                // Set after success and failure alike, but not when the child is aborted. A child
                // ending at time 10 with 3 seconds makes this node fail until 13.
                state.readyAt = Time::GameTime() + SecondsOf(n.seconds);
            }
            return r;
        }
        case NodeKind::Condition: {
            bool holds = Evaluate(n);
            if (children.empty()) {
                return holds ? Status::Success : Status::Failure;
            }
            // A guard: tested on every tick while its child runs.
            if (!holds) {
                // Ends a child left running from an earlier tick before the guard fails; otherwise
                // it would stay active under an inactive parent, where a later Abort from above
                // could not reach it.
                Abort(children[0]);
                return Status::Failure;
            }
            return Run(children[0]);
        }
        case NodeKind::Task: {
            Task& task = *_tasks[static_cast<size_t>(node)];
            Status r;
            if (state.index == 0) {
                // Set before the call because Abort tests index to decide whether the task is owed
                // an OnStop. OnUpdate is first called on the tick after OnExecute.
                state.index = 1;
                r = task.OnExecute();
            } else {
                r = task.OnUpdate();
            }
            if (r != Status::Running) {
                task.OnStop();
            }
            return r;
        }
    }
    return Status::Failure;
}

// An inactive node ends the descent, which relies on active nodes having active parents. Children
// stop before their parent, and the flag is cleared before OnStop so that a nested Abort finds
// nothing left to do.
void BehaviourTree::Abort(int node) {
    NodeState& state = _states[static_cast<size_t>(node)];
    if (!state.active) {
        return;
    }
    const GraphNode& n = _graph.Nodes()[static_cast<size_t>(node)];
    for (int c : n.children) {
        Abort(c);
    }
    state.active = false;
    state.abortedTick = _tick;
    if (n.kind == NodeKind::Task && state.index != 0) {
        _tasks[static_cast<size_t>(node)]->OnStop();
    }
}

// The type of the left variable selects the field read from both values, with no conversion, so
// the operand must have the same type. Floats and vectors are compared exactly, without a
// tolerance.
bool BehaviourTree::Evaluate(const GraphNode& n) const {
    Value a = _blackboard.ReadValue(n.variable);
    Value b = n.operandVariable >= 0 ? _blackboard.ReadValue(n.operandVariable) : n.operand;
    auto compare = [&](auto x, auto y) {
        switch (n.op) {
            case CompareOp::Equal:
                return x == y;
            case CompareOp::NotEqual:
                return x != y;
            case CompareOp::Less:
                return x < y;
            case CompareOp::LessEqual:
                return x <= y;
            case CompareOp::Greater:
                return x > y;
            case CompareOp::GreaterEqual:
                return x >= y;
        }
        return false;
    };
    switch (a.type) {
        case VarType::Bool:
            return compare(a.b, b.b);
        case VarType::Int:
            return compare(a.i, b.i);
        case VarType::Float:
            return compare(a.f, b.f);
        case VarType::Vec3: {
            bool equal = a.v.x == b.v.x && a.v.y == b.v.y && a.v.z == b.v.z;
            return n.op == CompareOp::Equal ? equal : !equal;
        }
    }
    return false;
}

float BehaviourTree::SecondsOf(const FloatSource& source) const {
    return source.variable >= 0 ? _blackboard.Read<float>(source.variable) : source.value;
}

namespace {

// Builds the label of one trace line from the kind, its main settings and the quoted author's
// name, for example the kind followed by: radius < $range "near".
std::string Describe(const GraphNode& n, const Blackboard& board) {
    std::string label = ToString(n.kind);
    switch (n.kind) {
        case NodeKind::Task:
            label += " " + n.task->name;
            break;
        case NodeKind::Wait:
        case NodeKind::Cooldown:
            if (n.seconds.variable >= 0) {
                label += " $" + board.NameAt(n.seconds.variable);
            } else {
                label += fmt::format(" {}s", n.seconds.value);
            }
            break;
        case NodeKind::Repeat:
            label += n.count > 0 ? fmt::format(" x{}", n.count) : std::string(" forever");
            break;
        case NodeKind::Condition: {
            // Indexed by the CompareOp value, so the order must match the enum.
            static const char* ops[] = {"==", "!=", "<", "<=", ">", ">="};
            label += " " + board.NameAt(n.variable) + " " + ops[static_cast<int>(n.op)] + " ";
            if (n.operandVariable >= 0) {
                label += "$" + board.NameAt(n.operandVariable);
            } else {
                const Value& v = n.operand;
                switch (v.type) {
                    case VarType::Bool:
                        label += v.b ? "true" : "false";
                        break;
                    case VarType::Int:
                        label += std::to_string(v.i);
                        break;
                    case VarType::Float:
                        label += fmt::format("{}", v.f);
                        break;
                    case VarType::Vec3:
                        label += fmt::format("[{}, {}, {}]", v.v.x, v.v.y, v.v.z);
                        break;
                }
            }
            break;
        }
        default:
            break;
    }
    if (!n.name.empty()) {
        label += " \"" + n.name + "\"";
    }
    return label;
}

}  // namespace

void BehaviourTree::TraceNode(int node, int depth, std::string& out) const {
    const GraphNode& n = _graph.Nodes()[static_cast<size_t>(node)];
    const NodeState& s = _states[static_cast<size_t>(node)];
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += Describe(n, _blackboard);
    // Tested before lastTick because a node can run and then be aborted in one tick, as a
    // parallel's running child is when a sibling decides the result. A dash marks a node that this
    // tick did not reach.
    if (s.abortedTick == _tick && s.abortedTick >= 0) {
        out += " Aborted";
    } else if (s.lastTick == _tick && _tick > 0) {
        out += " ";
        out += ToString(s.lastResult);
    } else {
        out += " -";
    }
    out += '\n';
    for (int c : n.children) {
        TraceNode(c, depth + 1, out);
    }
}

std::string BehaviourTree::Trace() const {
    std::string out;
    TraceNode(0, 0, out);
    return out;
}

}  // namespace Engine::Behaviour
