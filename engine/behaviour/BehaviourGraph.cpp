/*
 * Compiles an authored behaviour tree from JSON into flat lists of variables and nodes that refer
 * to each other by index. OnFieldsRead clears the lists and runs the Compiler, which reads the
 * blackboard first and then walks the nodes from the root, giving a node its slot before its
 * children. A sub-tree is copied in with its indices shifted, so its nodes become part of the list
 * of the graph that refers to it. Errors go to the read context together with the path of the
 * member at fault, and the code after a Fail relies on it not returning.
 */
#include "engine/behaviour/BehaviourGraph.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "engine/behaviour/TaskRegistry.h"

namespace Engine::Behaviour {

const char* ToString(NodeKind kind) {
    switch (kind) {
        case NodeKind::Sequence:
            return "sequence";
        case NodeKind::Selector:
            return "selector";
        case NodeKind::Parallel:
            return "parallel";
        case NodeKind::Repeat:
            return "repeat";
        case NodeKind::Inverter:
            return "inverter";
        case NodeKind::Succeeder:
            return "succeeder";
        case NodeKind::Wait:
            return "wait";
        case NodeKind::Cooldown:
            return "cooldown";
        case NodeKind::Condition:
            return "condition";
        case NodeKind::Task:
            return "task";
    }
    return "?";
}

// Gives the index that nodes and parameter bindings store, or -1 for an unknown name. Indices stay
// valid during a compile because variables are only appended.
int BehaviourGraph::FindVariable(std::string_view name) const {
    for (size_t i = 0; i < _variables.size(); ++i) {
        if (_variables[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Turns the authored JSON into the flat node list, checking every name and type on the way.
class BehaviourGraph::Compiler {
public:
    Compiler(BehaviourGraph& graph, ReadContext& ctx) : _graph(graph), _ctx(ctx) {}

    // The blackboard comes before the root because nodes look variables up by name as they are
    // read. The root's index is not kept: the node list starts empty, so the root lands at 0.
    void Run() {
        if (!_graph.blackboard.value.is_null()) {
            ReadContext::PathScope scope(_ctx, "blackboard");
            _ctx.ForEachMember(_graph.blackboard.value,
                               [&](const std::string& name, const Json& v) {
                                   ReadContext::PathScope member(_ctx, name);
                                   ReadVariable(name, v);
                               });
        }
        if (_graph.root.value.is_null()) {
            _ctx.Fail("a behaviour graph needs a \"root\" node");
        }
        ReadContext::PathScope scope(_ctx, "root");
        Node(_graph.root.value);
    }

private:
    using Keys = std::initializer_list<std::string_view>;

    // A variable has two forms. The object form states its type or takes it from an agent
    // property. The short form infers it from the JSON value, so 3 and 1.5 both give a float, and
    // an int has to be written as {"type": "int", "value": 3}.
    void ReadVariable(const std::string& name, const Json& v) {
        VariableDecl decl;
        decl.name = name;
        if (v.is_object()) {
            // Unknown members are refused first, so that a misspelt one is reported instead of
            // being ignored.
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (it.key() != "type" && it.key() != "value" && it.key() != "from") {
                    ReadContext::PathScope member(_ctx, it.key());
                    _ctx.Fail("a variable takes \"type\", \"value\" or \"from\", not \"" +
                              it.key() + "\"");
                }
            }
            bool typed = v.contains("type");
            if (typed) {
                ReadContext::PathScope member(_ctx, "type");
                std::string type = _ctx.ReadString(v["type"]);
                if (!ParseVarType(type, decl.type)) {
                    _ctx.Fail("unknown variable type \"" + type + "\" (bool, int, float or vec3)");
                }
            }
            if (v.contains("from")) {
                ReadContext::PathScope member(_ctx, "from");
                std::string from = _ctx.ReadString(v["from"]);
                decl.property = TaskRegistry::FindProperty(from);
                if (!decl.property) {
                    _ctx.Fail("unknown agent property \"" + from + "\"");
                }
                // A type beside "from" is optional, but when stated it must agree with the
                // property's own type.
                if (typed && decl.property->type != decl.type) {
                    _ctx.Fail("agent property " + from + " is a " + ToString(decl.property->type) +
                              ", not a " + ToString(decl.type));
                }
                if (v.contains("value")) {
                    _ctx.Fail("a variable that mirrors an agent property takes no \"value\"");
                }
                decl.type = decl.property->type;
                decl.initial.type = decl.type;
            } else {
                if (!typed) {
                    _ctx.Fail("a variable needs a \"type\" (bool, int, float or vec3)");
                }
                // The initial value gets the declared type even when no "value" is given, so the
                // two agree either way.
                decl.initial.type = decl.type;
                if (v.contains("value")) {
                    ReadContext::PathScope member(_ctx, "value");
                    decl.initial = Literal(v["value"], decl.type);
                }
            }
        } else if (v.is_boolean()) {
            decl.type = VarType::Bool;
            decl.initial = Value::Of(v.get<bool>());
        } else if (v.is_number()) {
            decl.type = VarType::Float;
            decl.initial = Value::Of(v.get<float>());
        } else if (v.is_array()) {
            decl.type = VarType::Vec3;
            decl.initial = Value::Of(_ctx.ReadVec3(v));
        } else {
            _ctx.Fail("expected a value (true, 1.5, [x, y, z]) or {\"type\", \"value\"}");
        }
        _graph._variables.push_back(std::move(decl));
    }

    // The wanted type, not the look of the JSON, picks the reader: 2 is read as an int for an int
    // parameter and as a float for a float one.
    Value Literal(const Json& v, VarType type) {
        switch (type) {
            case VarType::Bool:
                return Value::Of(_ctx.ReadBool(v));
            case VarType::Int:
                return Value::Of(static_cast<int>(_ctx.ReadInteger(v)));
            case VarType::Float:
                return Value::Of(static_cast<float>(_ctx.ReadNumber(v)));
            case VarType::Vec3:
                return Value::Of(_ctx.ReadVec3(v));
        }
        return {};
    }

    static bool IsVariableName(const Json& v) {
        return v.is_string() && v.get<std::string>().starts_with('$');
    }

    // "$name" in a place that wants a `type`.
    int Variable(const Json& v, VarType type, const std::string& what) {
        // Callers check IsVariableName first, so this is a string with a leading $, which is cut
        // off: "$speed" looks up "speed". Types must match exactly; an int variable is refused
        // where a float is wanted.
        std::string name = v.get<std::string>().substr(1);
        int index = _graph.FindVariable(name);
        if (index < 0) {
            _ctx.Fail("no blackboard variable \"" + name + "\"");
        }
        VarType has = _graph._variables[static_cast<size_t>(index)].type;
        if (has != type) {
            _ctx.Fail(what + " is a " + ToString(type) + ", but variable \"" + name + "\" is a " +
                      ToString(has));
        }
        return index;
    }

    // The result holds either a variable index or a constant. The sign is checked for the constant
    // alone, since a variable may hold another value by the time the graph runs.
    FloatSource Seconds(const Json& v) {
        FloatSource s;
        if (IsVariableName(v)) {
            s.variable = Variable(v, VarType::Float, "a length of time");
        } else {
            s.value = static_cast<float>(_ctx.ReadNumber(v));
            if (s.value < 0) {
                _ctx.Fail("a length of time cannot be negative");
            }
        }
        return s;
    }

    // "node" and "name" are accepted on any kind, so callers list just the members special to
    // theirs.
    void CheckKeys(const Json& j, Keys allowed, const std::string& kind) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "node" || it.key() == "name") {
                continue;
            }
            if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
                ReadContext::PathScope member(_ctx, it.key());
                _ctx.Fail("a " + kind + " node has no member \"" + it.key() + "\"");
            }
        }
    }

    // The result refers into the JSON passed in, so it must not outlive it.
    const Json& Required(const Json& j, const char* key, const std::string& kind) {
        auto it = j.find(key);
        if (it == j.end()) {
            _ctx.Fail("a " + kind + " node needs \"" + key + "\"");
        }
        return *it;
    }

    // Looks the node up anew on each call. Compiling a child appends to the node list and may move
    // it in memory, so a GraphNode reference must not be held across a call to Node.
    GraphNode& At(int index) { return _graph._nodes[static_cast<size_t>(index)]; }

    void Children(int index, const Json& j, const std::string& kind) {
        const Json& list = Required(j, "children", kind);
        ReadContext::PathScope scope(_ctx, "children");
        size_t n = _ctx.ArraySize(list);
        if (n == 0) {
            _ctx.Fail("a " + kind + " node needs at least one child");
        }
        for (size_t i = 0; i < n; ++i) {
            ReadContext::PathScope item(_ctx, i);
            // The child is compiled before At is called, because the list may have grown in
            // between. Child indices follow authored order but can have gaps, as a child's
            // descendants lie between it and the next child: a sequence at 0 whose first child has
            // one child of its own gets children 1 and 3.
            int child = Node(list[i]);
            At(index).children.push_back(child);
        }
    }

    void Child(int index, const Json& j, const std::string& kind) {
        const Json& child = Required(j, "child", kind);
        ReadContext::PathScope scope(_ctx, "child");
        int c = Node(child);
        At(index).children.push_back(c);
    }

    // A missing member gives the fallback, while a present one has to be spelt exactly, so a
    // typing error cannot quietly select the default.
    Policy ReadPolicy(const Json& j, const char* key, Policy fallback) {
        auto it = j.find(key);
        if (it == j.end()) {
            return fallback;
        }
        ReadContext::PathScope scope(_ctx, key);
        std::string p = _ctx.ReadString(*it);
        if (p == "one") {
            return Policy::One;
        }
        if (p == "all") {
            return Policy::All;
        }
        _ctx.Fail("expected \"one\" or \"all\"");
    }

    // Compiles one node with everything below it and returns its index. It recurses through Child
    // and Children, while SubTree copies nodes that are already compiled.
    int Node(const Json& j) {
        if (!j.is_object()) {
            _ctx.Fail("expected a node {\"node\": \"sequence\", ...}");
        }
        std::string kind;
        {
            const Json& k = Required(j, "node", "behaviour");
            ReadContext::PathScope scope(_ctx, "node");
            kind = _ctx.ReadString(k);
        }
        std::string name;
        if (auto it = j.find("name"); it != j.end()) {
            ReadContext::PathScope scope(_ctx, "name");
            name = _ctx.ReadString(*it);
        }
        // A subtree leaves no node of its own. The index returned is that of the copied root, and
        // a name given here replaces the name that root had in its own graph.
        if (kind == "subtree") {
            CheckKeys(j, {"graph"}, kind);
            int index = SubTree(j);
            if (!name.empty()) {
                At(index).name = name;
            }
            return index;
        }

        // The slot is taken before the children are compiled, so a parent's index is lower than
        // those of its children.
        int index = static_cast<int>(_graph._nodes.size());
        _graph._nodes.emplace_back();
        At(index).name = name;
        // The place is stored as text, so a node copied into another graph still names the file it
        // was written in.
        At(index).where = _ctx.file + ": " + _ctx.Path();

        if (kind == "sequence" || kind == "selector") {
            CheckKeys(j, {"children"}, kind);
            At(index).kind = kind == "sequence" ? NodeKind::Sequence : NodeKind::Selector;
            Children(index, j, kind);
        } else if (kind == "parallel") {
            CheckKeys(j, {"children", "success", "failure"}, kind);
            At(index).kind = NodeKind::Parallel;
            At(index).successPolicy = ReadPolicy(j, "success", Policy::All);
            At(index).failurePolicy = ReadPolicy(j, "failure", Policy::One);
            Children(index, j, kind);
        } else if (kind == "repeat") {
            CheckKeys(j, {"child", "count"}, kind);
            At(index).kind = NodeKind::Repeat;
            // Without "count" the node keeps its initial count, which stands for repeating
            // forever; an authored 0 is refused so that it cannot be taken for that.
            if (auto it = j.find("count"); it != j.end()) {
                ReadContext::PathScope scope(_ctx, "count");
                long long count = _ctx.ReadInteger(*it);
                if (count < 1) {
                    _ctx.Fail("a repeat count is at least 1 (leave it out to repeat forever)");
                }
                At(index).count = static_cast<int>(count);
            }
            Child(index, j, kind);
        } else if (kind == "inverter" || kind == "succeeder") {
            CheckKeys(j, {"child"}, kind);
            At(index).kind = kind == "inverter" ? NodeKind::Inverter : NodeKind::Succeeder;
            Child(index, j, kind);
        } else if (kind == "wait") {
            CheckKeys(j, {"seconds", "maxSeconds"}, kind);
            At(index).kind = NodeKind::Wait;
            const Json& s = Required(j, "seconds", kind);
            {
                ReadContext::PathScope scope(_ctx, "seconds");
                At(index).seconds = Seconds(s);
            }
            if (auto it = j.find("maxSeconds"); it != j.end()) {
                ReadContext::PathScope scope(_ctx, "maxSeconds");
                At(index).maxSeconds = Seconds(*it);
                // The flag records that an upper limit was authored. The number alone could not
                // tell, since 0 is an accepted length too.
                At(index).randomLength = true;
            }
        } else if (kind == "cooldown") {
            CheckKeys(j, {"child", "seconds"}, kind);
            At(index).kind = NodeKind::Cooldown;
            const Json& s = Required(j, "seconds", kind);
            {
                ReadContext::PathScope scope(_ctx, "seconds");
                At(index).seconds = Seconds(s);
            }
            Child(index, j, kind);
        } else if (kind == "condition") {
            CheckKeys(j, {"variable", "op", "value", "child"}, kind);
            At(index).kind = NodeKind::Condition;
            Condition(index, j);
            // The child is optional here, unlike for repeat, inverter, succeeder and cooldown, so
            // a condition can also stand as a leaf.
            if (j.contains("child")) {
                Child(index, j, kind);
            }
        } else if (kind == "task") {
            CheckKeys(j, {"task", "params"}, kind);
            At(index).kind = NodeKind::Task;
            TaskNode(index, j);
        } else {
            ReadContext::PathScope scope(_ctx, "node");
            _ctx.Fail("unknown node \"" + kind +
                      "\" (sequence, selector, parallel, repeat, inverter, succeeder, wait, "
                      "cooldown, condition, task, subtree)");
        }
        return index;
    }

    // The variable is resolved first because its type decides which comparisons are allowed and
    // how the compared value is read. It is named bare, as in "ammo", while the compared value
    // needs the $ to mean a variable.
    void Condition(int index, const Json& j) {
        const Json& var = Required(j, "variable", "condition");
        VarType type;
        {
            ReadContext::PathScope scope(_ctx, "variable");
            std::string name = _ctx.ReadString(var);
            int v = _graph.FindVariable(name);
            if (v < 0) {
                _ctx.Fail("no blackboard variable \"" + name + "\"");
            }
            At(index).variable = v;
            type = _graph._variables[static_cast<size_t>(v)].type;
        }
        if (auto it = j.find("op"); it != j.end()) {
            ReadContext::PathScope scope(_ctx, "op");
            std::string op = _ctx.ReadString(*it);
            static const std::array<std::pair<std::string_view, CompareOp>, 6> ops = {{
                {"==", CompareOp::Equal},
                {"!=", CompareOp::NotEqual},
                {"<", CompareOp::Less},
                {"<=", CompareOp::LessEqual},
                {">", CompareOp::Greater},
                {">=", CompareOp::GreaterEqual},
            }};
            auto found =
                std::find_if(ops.begin(), ops.end(), [&](const auto& p) { return p.first == op; });
            if (found == ops.end()) {
                _ctx.Fail("unknown comparison \"" + op + "\" (==, !=, <, <=, >, >=)");
            }
            At(index).op = found->second;
            // Bool and vec3 values have no order here, so the four ordering comparisons are
            // refused for them at load time instead of being met while the graph runs.
            bool ordered =
                found->second != CompareOp::Equal && found->second != CompareOp::NotEqual;
            if (ordered && (type == VarType::Bool || type == VarType::Vec3)) {
                _ctx.Fail(std::string("a ") + ToString(type) +
                          " can only be compared with == or !=");
            }
        }
        if (auto it = j.find("value"); it != j.end()) {
            ReadContext::PathScope scope(_ctx, "value");
            if (IsVariableName(*it)) {
                At(index).operandVariable = Variable(*it, type, "the compared value");
            } else {
                At(index).operand = Literal(*it, type);
            }
        } else if (type == VarType::Bool) {
            // A bool condition may leave the value out and is then compared with true, so "op":
            // "!=" without a value holds while the variable is false.
            At(index).operand = Value::Of(true);
        } else {
            _ctx.Fail("a condition on a " + std::string(ToString(type)) + " needs a \"value\"");
        }
    }

    void TaskNode(int index, const Json& j) {
        const Json& t = Required(j, "task", "task");
        const TaskInfo* info = nullptr;
        {
            ReadContext::PathScope scope(_ctx, "task");
            std::string name = _ctx.ReadString(t);
            info = TaskRegistry::Find(name);
            if (!info) {
                _ctx.Fail("unknown task \"" + name + "\"");
            }
        }
        At(index).task = info;
        auto it = j.find("params");
        // Parameters that are not authored get no binding at all, so the list on the node can be
        // shorter than the task's own.
        if (it == j.end()) {
            return;
        }
        ReadContext::PathScope scope(_ctx, "params");
        _ctx.ForEachMember(*it, [&](const std::string& name, const Json& v) {
            ReadContext::PathScope member(_ctx, name);
            const ParamInfo* param = info->FindParam(name);
            if (!param) {
                _ctx.Fail("task " + info->name + " has no parameter \"" + name + "\"");
            }
            ParamBinding binding;
            // FindParam returns a pointer into the task's parameter array, so subtracting the
            // array's start gives the position: the third parameter is bound as 2.
            binding.param = static_cast<size_t>(param - info->params.data());
            // The literal carries the parameter's type even when a variable supplies the value.
            binding.literal.type = param->type;
            if (IsVariableName(v)) {
                binding.variable =
                    Variable(v, param->type, "parameter " + name + " of " + info->name);
            } else {
                binding.literal = Literal(v, param->type);
            }
            At(index).params.push_back(binding);
        });
    }

    // Works in three steps: resolve the graph, join its variables by name, then append copies of
    // its nodes. The referred graph is only read, so many graphs can use it. One graph may also
    // include it twice, in which case both copies share the same variables.
    int SubTree(const Json& j) {
        const Json& g = Required(j, "graph", "subtree");
        ReadContext::PathScope scope(_ctx, "graph");
        std::string ref = _ctx.ReadReference(g);
        if (ref[0] != '@') {
            _ctx.Fail("expected a graph reference \"@behaviours/name\"");
        }
        // The asset is looked up without the leading @. The cast gives null for an object of
        // another class, which the next check reports.
        auto* sub = dynamic_cast<BehaviourGraph*>(
            _ctx.ResolveAsset(std::string_view(ref).substr(1), TypeKey::Of<BehaviourGraph>()));
        if (!sub) {
            _ctx.Fail("\"" + ref + "\" is not a BehaviourGraph");
        }
        // OnFieldsRead marks a graph as loading until its compile ends, so a graph met here in
        // that state is still being compiled further up the chain, as when A refers to B and B
        // refers back to A. Its node list is incomplete and cannot be copied.
        if (!sub->IsLoaded()) {
            _ctx.Fail("sub-tree \"" + ref + "\" contains the graph that refers to it");
        }
        // Its variables join this graph's; a name already here must have the same type.
        std::vector<int> remap;
        for (const VariableDecl& v : sub->_variables) {
            int mine = _graph.FindVariable(v.name);
            if (mine < 0) {
                mine = static_cast<int>(_graph._variables.size());
                _graph._variables.push_back(v);
            } else {
                // The declaration already present stays as it is, with its own initial value and
                // property; the sub-graph's are dropped for this name.
                const VariableDecl& here = _graph._variables[static_cast<size_t>(mine)];
                if (here.type != v.type) {
                    _ctx.Fail("variable \"" + v.name + "\" is a " + ToString(here.type) +
                              " here but a " + ToString(v.type) + " in \"" + ref + "\"");
                }
            }
            // Entry i is the new index of the sub-graph's variable i. If this graph has only
            // "target" and the sub-graph has "speed" and "target", speed is appended at 1 and
            // remap becomes 1, 0.
            remap.push_back(mine);
        }
        // A negative index means no variable is bound and passes through unchanged.
        auto mapVar = [&](int v) { return v < 0 ? v : remap[static_cast<size_t>(v)]; };
        // Copies are appended in order, so each child index moves by the same amount: with 5 nodes
        // here already, child 2 of the sub-graph becomes 7.
        int offset = static_cast<int>(_graph._nodes.size());
        // Each node is taken by value, so the changes leave the sub-graph intact. An index field
        // added to GraphNode has to be adjusted in this loop too, or it would point at an
        // unrelated node or variable here.
        for (GraphNode node : sub->_nodes) {
            for (int& c : node.children) {
                c += offset;
            }
            node.variable = mapVar(node.variable);
            node.operandVariable = mapVar(node.operandVariable);
            node.seconds.variable = mapVar(node.seconds.variable);
            node.maxSeconds.variable = mapVar(node.maxSeconds.variable);
            for (auto& p : node.params) {
                p.variable = mapVar(p.variable);
            }
            _graph._nodes.push_back(std::move(node));
        }
        // The sub-graph's root is its node 0, so the copy of it sits at the offset.
        return offset;
    }

    BehaviourGraph& _graph;
    ReadContext& _ctx;
};

// The state is set to loading before the compile and to loaded only after it, which is what lets
// SubTree notice a cycle. Clearing both lists allows the fields to be read again without leaving
// old entries, and puts the root at index 0.
void BehaviourGraph::OnFieldsRead(ReadContext& ctx) {
    _state = State::Loading;
    _variables.clear();
    _nodes.clear();
    Compiler(*this, ctx).Run();
    _state = State::Loaded;
}

}  // namespace Engine::Behaviour
