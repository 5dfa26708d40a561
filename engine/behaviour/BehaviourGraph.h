#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/behaviour/Blackboard.h"
#include "engine/behaviour/Value.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Reflection.h"

namespace Engine::Behaviour {

struct TaskInfo;

// A JSON value kept as written, with where it was read, for content checked as a whole later.
struct RawJson {
    Json value;
    std::string file;
    std::string path;
};

enum class NodeKind {
    Sequence,
    Selector,
    Parallel,
    Repeat,
    Inverter,
    Succeeder,
    Wait,
    Cooldown,
    Condition,
    Task
};

const char* ToString(NodeKind kind);

enum class Policy { One, All };
enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// A number authored as a value or as a blackboard variable ("$name").
struct FloatSource {
    float value = 0;
    int variable = -1;
};

struct ParamBinding {
    size_t param = 0;  // index into the task's parameters
    Value literal;
    int variable = -1;
};

// One node of a loaded graph, with sub-trees already inlined.
struct GraphNode {
    NodeKind kind = NodeKind::Sequence;
    std::string name;   // the author's label, may be empty
    std::string where;  // "behaviours/chaser.json: root.children[1]", for messages
    std::vector<int> children;

    Policy successPolicy = Policy::All;  // parallel
    Policy failurePolicy = Policy::One;
    int count = -1;          // repeat: -1 is forever
    FloatSource seconds;     // wait, cooldown
    FloatSource maxSeconds;  // wait: a random length in [seconds, maxSeconds] when set
    bool randomLength = false;
    int variable = -1;  // condition
    CompareOp op = CompareOp::Equal;
    Value operand;
    int operandVariable = -1;
    const TaskInfo* task = nullptr;
    std::vector<ParamBinding> params;
};

// An authored behaviour tree (behaviours/<name>.json):
//   {"type": "BehaviourGraph",
//    "blackboard": {"radius": 6, "turn": {"type": "bool", "from": "CanAttack"}},
//    "root": {"node": "sequence", "children": [...]}}
// Nodes: sequence, selector, parallel ("success"/"failure": "one" or "all"), repeat ("count";
// forever without), inverter, succeeder, wait ("seconds", "maxSeconds"), cooldown ("seconds"),
// condition ("variable", "op", "value"; a guard when it has a "child"), task ("task",
// "params"), subtree ("graph": "@behaviours/other"). Every node may carry a "name". Numbers
// and parameters may name a variable as "$name". A graph that names an unknown task, variable
// or parameter, or gives a value of the wrong type, fails to load with the file and the path
// of the node.
class BehaviourGraph : public DataAsset {
public:
    static void DeclareFields(FieldTable<BehaviourGraph>& f) {
        f.Field("blackboard", &BehaviourGraph::blackboard);
        f.Field("root", &BehaviourGraph::root);
    }

    void OnFieldsRead(ReadContext& ctx) override;

    const std::vector<GraphNode>& Nodes() const { return _nodes; }
    const std::vector<VariableDecl>& Variables() const { return _variables; }
    int FindVariable(std::string_view name) const;
    bool IsLoaded() const { return _state == State::Loaded; }

private:
    enum class State { Empty, Loading, Loaded };
    class Compiler;

    RawJson blackboard;
    RawJson root;

    State _state = State::Empty;
    std::vector<VariableDecl> _variables;
    std::vector<GraphNode> _nodes;  // the root first
};

}  // namespace Engine::Behaviour

namespace Engine {
template <>
struct FieldCodec<Behaviour::RawJson> {
    static void Read(const Json& v, Behaviour::RawJson& out, ReadContext& ctx) {
        out.value = v;
        out.file = ctx.file;
        out.path = ctx.Path();
    }
    static void Copy(const Behaviour::RawJson& from, Behaviour::RawJson& to, const CloneMap&) {
        to = from;
    }
};
}  // namespace Engine
