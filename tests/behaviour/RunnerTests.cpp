/*
 * Drives behaviour trees built from small JSON graphs and checks many of them through the log that
 * Probe tasks write to a ProbeAgent on the tree's object. In that log e marks a task's start, u a
 * later tick while it runs, and s its end, whether finished or aborted, followed by the task's id.
 * The first tests build a BehaviourTree over the agent's object and call Tick by hand. The last
 * ones put the tree in a BehaviourTreeOwner, so the frame step ticks it and enabling, disabling or
 * destroying the object starts or stops it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/behaviour/BehaviourTreeOwner.h"
#include "engine/core/Time.h"
#include "engine/debug/DebugConsole.h"
#include "tests/behaviour/TreeWorld.h"

namespace {

using namespace BehaviourTest;

// Builds the JSON of one Probe task node. The extra text is spliced in unescaped after the id, so
// it must be bare members without braces or a leading comma: P(2, Fail) gives the params {"id": 2,
// "succeed": false}. The separating comma is added when there is extra text, because a trailing
// one would make the JSON invalid.
std::string P(int id, const std::string& extra = "") {
    std::string params =
        R"({"id": )" + std::to_string(id) + (extra.empty() ? "" : ", " + extra) + "}";
    return R"({"node": "task", "task": "Probe", "params": )" + params + "}";
}

// Joins finished node texts into a JSON array, with a comma before each one but the first. An
// empty vector gives "[]".
std::string Kids(const std::vector<std::string>& nodes) {
    std::string out = "[";
    for (size_t i = 0; i < nodes.size(); ++i) {
        out += (i ? ", " : "") + nodes[i];
    }
    return out + "]";
}

// One row of the composite table: a tree, the status expected from each tick in turn, and the
// whole log expected at the end. The number of statuses also sets how often the tree is ticked.
struct CompositeCase {
    // Becomes the last part of the test's name, so it must be unique in its table and hold just
    // letters, digits and underscores, as gtest requires.
    const char* name;
    std::string root;
    std::vector<Status> statuses;  // one per tick
    std::string log;               // the probes' log after the last tick
};

// The parameterised suites in this file all use the prefix Runner; their own class names keep the
// full test names apart.
class Composites : public ::testing::TestWithParam<CompositeCase> {};

// The statuses show what the composite reports and the log shows which children ran to get there.
// Both are needed: a sequence that ran child 3 after child 2 had failed could still return
// Failure, and the log alone would give it away.
TEST_P(Composites, RunChildrenInOrderAndReportTheirRule) {
    const CompositeCase& c = GetParam();
    TreeWorld world;
    ProbeAgent& agent = world.NewAgent();
    // The tree runs on the agent's own object, which is where a Probe looks for its ProbeAgent;
    // without one the build throws.
    BehaviourTree tree(world.Graph("case", c.root), agent.GetSceneObject());
    for (size_t i = 0; i < c.statuses.size(); ++i) {
        // A mismatch here does not end the test, so the remaining ticks still run and the log is
        // compared as well.
        EXPECT_EQ(tree.Tick(), c.statuses[i]) << "tick " << i + 1;
    }
    EXPECT_EQ(agent.log, c.log);
}

// Extra members for P. A Probe succeeds unless told otherwise; with this one it ends in failure.
const std::string Fail = R"("succeed": false)";
// A Probe with this count does not finish by itself: it logs e on its first tick and u on later
// ones until something aborts it, which adds the s.
const std::string Forever = R"("ticks": -1)";
// Keeps the Probe running for one tick and lets it finish on the next, so it logs "e1" on the
// first tick and "u1 s1" on the second.
const std::string OneMore = R"("ticks": 1)";

// The parallel rows depend on log order. With success "one", tick 1 starts both children (e1 e2)
// and tick 2 updates both before child 2 finishes (u1 u2 s2); the abort of child 1 then adds the
// last s1. With "all", a finished child is not run again while the other goes on, hence a single
// e2. In the last row child 1 fails and child 2 succeeds, so neither "all" rule is met, and the
// expected result once both have ended is Failure.
INSTANTIATE_TEST_SUITE_P(
    Runner, Composites,
    ::testing::Values(
        CompositeCase{"SequenceAllSucceed",
                      R"({"node": "sequence", "children": )" + Kids({P(1), P(2)}) + "}",
                      {Status::Success},
                      "e1 s1 e2 s2"},
        CompositeCase{"SequenceStopsAtFailure",
                      R"({"node": "sequence", "children": )" + Kids({P(1), P(2, Fail), P(3)}) + "}",
                      {Status::Failure},
                      "e1 s1 e2 s2"},
        CompositeCase{"SequenceResumesItsRunningChild",
                      R"({"node": "sequence", "children": )" + Kids({P(1, OneMore), P(2)}) + "}",
                      {Status::Running, Status::Success},
                      "e1 u1 s1 e2 s2"},
        CompositeCase{"SelectorStopsAtSuccess",
                      R"({"node": "selector", "children": )" + Kids({P(1, Fail), P(2), P(3)}) + "}",
                      {Status::Success},
                      "e1 s1 e2 s2"},
        CompositeCase{"SelectorFailsWhenAllFail",
                      R"({"node": "selector", "children": )" + Kids({P(1, Fail), P(2, Fail)}) + "}",
                      {Status::Failure},
                      "e1 s1 e2 s2"},
        CompositeCase{"InverterTurnsSuccessIntoFailure",
                      R"({"node": "inverter", "child": )" + P(1) + "}",
                      {Status::Failure},
                      "e1 s1"},
        CompositeCase{"SucceederHidesAFailure",
                      R"({"node": "succeeder", "child": )" + P(1, Fail) + "}",
                      {Status::Success},
                      "e1 s1"},
        CompositeCase{"RepeatRunsItsChildCountTimesOncePerTick",
                      R"({"node": "repeat", "count": 3, "child": )" + P(1) + "}",
                      {Status::Running, Status::Running, Status::Success},
                      "e1 s1 e1 s1 e1 s1"},
        CompositeCase{"RepeatWithoutCountNeverEnds",
                      R"({"node": "repeat", "child": )" + P(1, Fail) + "}",
                      {Status::Running, Status::Running, Status::Running, Status::Running},
                      "e1 s1 e1 s1 e1 s1 e1 s1"},
        CompositeCase{"ParallelOneSuccessAbortsTheOthers",
                      R"({"node": "parallel", "success": "one", "children": )" +
                          Kids({P(1, Forever), P(2, OneMore)}) + "}",
                      {Status::Running, Status::Success},
                      "e1 e2 u1 u2 s2 s1"},
        CompositeCase{
            "ParallelOneFailureAbortsTheOthers",
            R"({"node": "parallel", "children": )" + Kids({P(1, Forever), P(2, Fail)}) + "}",
            {Status::Failure},
            "e1 e2 s2 s1"},
        CompositeCase{"ParallelAllWaitsForEveryChild",
                      R"({"node": "parallel", "success": "all", "children": )" +
                          Kids({P(1, OneMore), P(2)}) + "}",
                      {Status::Running, Status::Success},
                      "e1 e2 s2 u1 s1"},
        CompositeCase{"ParallelAllFailuresNeededToFail",
                      R"({"node": "parallel", "success": "all", "failure": "all", "children": )" +
                          Kids({P(1, Fail), P(2, OneMore)}) + "}",
                      {Status::Running, Status::Failure},
                      "e1 s1 e2 u2 s2"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same tree object is ticked again with no reset in between. The second e7 shows that the root
// is entered anew once it has finished.
TEST(Runner, AFinishedRootStartsAgainOnTheNextTick) {
    TreeWorld world;
    ProbeAgent& agent = world.NewAgent();
    BehaviourTree tree(world.Graph("again", P(7)), agent.GetSceneObject());
    tree.Tick();
    tree.Tick();
    EXPECT_EQ(agent.log, "e7 s7 e7 s7");
}

// The guard is tested on each tick, also while its child is running, and before the child is
// updated. That is why the third tick logs s1 with no second u1 in front of it.
TEST(Runner, AFailingGuardAbortsTheRunningBranchAndStopsItsTasks) {
    TreeWorld world;
    ProbeAgent& agent = world.NewAgent();
    BehaviourTree tree(
        world.Graph("guard",
                    R"({"node": "condition", "variable": "go", "child": {"node": "sequence",
                        "children": )" +
                        Kids({P(1, Forever), P(2)}) + "}}",
                    R"({"go": true})"),
        agent.GetSceneObject());
    // The first tick enters child 1 and the second updates it. It does not finish by itself, so
    // child 2 is never reached and the sequence stays Running.
    EXPECT_EQ(tree.Tick(), Status::Running);
    EXPECT_EQ(tree.Tick(), Status::Running);
    // Changing the variable does nothing to the tree by itself; the next tick reads it and aborts
    // the branch.
    tree.GetBlackboard().Set("go", false);
    EXPECT_EQ(tree.Tick(), Status::Failure);
    EXPECT_EQ(agent.log, "e1 u1 s1");
    // Nothing runs while the guard stays shut; it starts afresh once it opens.
    tree.Tick();
    // The branch was aborted, not paused, so opening the guard logs a fresh e1 and not a u1.
    tree.GetBlackboard().Set("go", true);
    tree.Tick();
    EXPECT_EQ(agent.log, "e1 u1 s1 e1");
}

// Child 3 finishes on the first tick, so it has had its s3 before Stop is called and gets no
// second one. The second Stop adds nothing, which makes stopping twice harmless.
TEST(Runner, StopAbortsEveryRunningTaskOnce) {
    TreeWorld world;
    ProbeAgent& agent = world.NewAgent();
    BehaviourTree tree(world.Graph("stop", R"({"node": "parallel", "children": )" +
                                               Kids({P(1, Forever), P(2, Forever), P(3)}) + "}"),
                       agent.GetSceneObject());
    tree.Tick();
    tree.Stop();
    tree.Stop();
    EXPECT_EQ(agent.log, "e1 e2 e3 s3 s1 s2");
}

TEST(Runner, WaitCountsGameTimeAndFreezesWithTheTimeScale) {
    // A frame of 0.125 s is a power of two, so adding it up gives exact times and the tick count
    // below does not hang on rounding.
    TreeWorld world(0.125);
    ProbeAgent& agent = world.NewAgent();
    BehaviourTree tree(
        world.Graph("wait", R"({"node": "sequence", "children": [{"node": "wait", "seconds": 0.5},
                               )" +
                                P(1) + "]}"),
        agent.GetSceneObject());
    int ticks = 0;
    // The limit of 20 ticks keeps a wait that does not end from hanging the test; the count check
    // afterwards then fails.
    while (agent.log.empty() && ticks < 20) {
        tree.Tick();
        world.runtime.Frame();
        ++ticks;
    }
    // The ticks fall at t = 0, 0.125, 0.25, 0.375 and 0.5. The wait ends on the fifth, and the
    // sequence moves on to the Probe within that same tick.
    EXPECT_EQ(ticks, 5);  // started at t = 0, done on the tick at t = 0.5

    agent.log.clear();
    // The sequence has finished, so the next tick starts a new wait. Frames still run at scale 0
    // but game time stands still, so even 20 of them, worth 2.5 s at normal speed, leave it
    // unfinished.
    Time::SetTimeScale(0);
    for (int i = 0; i < 20; ++i) {
        tree.Tick();
        world.runtime.Frame();
    }
    EXPECT_EQ(agent.log, "");
    // The scale is set through a static call and not on this world, so it is put back before the
    // test ends.
    Time::SetTimeScale(1);
}

// The upper bound comes from a blackboard variable, which shows that lengths of time accept
// "$name" as task parameters do.
TEST(Runner, ARandomWaitLastsBetweenItsBounds) {
    TreeWorld world(0.125);
    ProbeAgent& agent = world.NewAgent();
    BehaviourTree tree(world.Graph("randomwait",
                                   R"({"node": "sequence", "children": [
                                   {"node": "wait", "seconds": 1, "maxSeconds": "$longest"}, )" +
                                       P(1) + "]}",
                                   R"({"longest": 2})"),
                       agent.GetSceneObject());
    // One tree serves all five runs. The Probe ends the sequence, so the next tick begins another
    // wait.
    for (int run = 0; run < 5; ++run) {
        agent.log.clear();
        double start = Time::GameTime();
        while (agent.log.empty()) {
            tree.Tick();
            world.runtime.Frame();
        }
        double took = Time::GameTime() - start;
        EXPECT_GE(took, 1.0);
        // The time is read after one more frame has run, so a wait of exactly 2 s ends on the tick
        // at t = 2 and is measured as 2.125. That extra frame is the 0.125 here, and 1e-9 allows
        // for rounding.
        EXPECT_LE(took, 2.0 + 0.125 + 1e-9);
    }
}

// While the cooldown refuses its child it counts as failed, so the selector falls through to Probe
// 2. Probe 1 therefore runs at t = 0, Probe 2 on the seven ticks from 0.125 to 0.875, and Probe 1
// again at t = 1.
TEST(Runner, CooldownRefusesItsChildUntilTheTimeIsUp) {
    TreeWorld world(0.125);
    ProbeAgent& agent = world.NewAgent();
    BehaviourTree tree(world.Graph("cooldown",
                                   R"({"node": "selector", "children": [
                                   {"node": "cooldown", "seconds": 1, "child": )" +
                                       P(1) + "}, " + P(2) + "]}"),
                       agent.GetSceneObject());
    std::vector<double> firstRuns;
    for (int i = 0; i <= 16; ++i) {  // t = 0 .. 2
        agent.log.clear();
        tree.Tick();
        // The log was cleared before the tick, so it holds this tick alone. Exactly one of the two
        // Probes may have run in it.
        if (agent.log == "e1 s1") {
            firstRuns.push_back(Time::GameTime());
        } else {
            EXPECT_EQ(agent.log, "e2 s2");
        }
        world.runtime.Frame();
    }
    // The times can be compared for exact equality because sums of 0.125 have no rounding error.
    EXPECT_EQ(firstRuns, (std::vector<double>{0.0, 1.0, 2.0}));
}

// The Probe finishes on each tick and is entered again on the next, where it picks up the new
// value without the tree being rebuilt.
TEST(Runner, TaskParametersReadTheirBlackboardVariableEachTime) {
    TreeWorld world;
    ProbeAgent& agent = world.NewAgent();
    BehaviourTree tree(world.Graph("bound", P(1, R"("value": "$speed")"),
                                   R"({"speed": {"type": "float", "value": 2.5}})"),
                       agent.GetSceneObject());
    tree.Tick();
    EXPECT_FLOAT_EQ(agent.seen, 2.5f);
    tree.GetBlackboard().Set("speed", 4.0f);
    tree.Tick();
    EXPECT_FLOAT_EQ(agent.seen, 4.0f);
    // A variable keeps the type it was declared with. An int is refused for a float variable and
    // not converted, and an unknown name is refused and not added.
    EXPECT_THROW(tree.GetBlackboard().Set("speed", 3), std::logic_error);  // an int
    EXPECT_THROW(tree.GetBlackboard().Set("nope", 1.0f), std::out_of_range);
}

// One row of the condition table: the variables, the members that follow "node": "condition", and
// whether the comparison should hold.
struct ConditionCase {
    const char* name;
    std::string blackboard;
    std::string condition;
    bool holds;
};

class Conditions : public ::testing::TestWithParam<ConditionCase> {};

// These condition nodes have no child, so the node's own status is the result of the comparison.
TEST_P(Conditions, CompareABlackboardValue) {
    const ConditionCase& c = GetParam();
    TreeWorld world;
    ProbeAgent& agent = world.NewAgent();
    BehaviourTree tree(
        world.Graph("condition", R"({"node": "condition", )" + c.condition + "}", c.blackboard),
        agent.GetSceneObject());
    EXPECT_EQ(tree.Tick(), c.holds ? Status::Success : Status::Failure);
}

// A plain number such as 3 declares a float, so an int needs the long form with its type. Leaving
// out the operator means equality, and leaving out the value of a bool compares it with true. The
// two rows with d equal to 3 pin down the boundary: 3 < 3 fails and 3 <= 3 holds.
INSTANTIATE_TEST_SUITE_P(
    Runner, Conditions,
    ::testing::Values(
        ConditionCase{"BoolIsTrueByDefault", R"({"f": true})", R"("variable": "f")", true},
        ConditionCase{"BoolFalse", R"({"f": false})", R"("variable": "f")", false},
        ConditionCase{"BoolNotEqual", R"({"f": false})",
                      R"("variable": "f", "op": "!=", "value": true)", true},
        ConditionCase{"FloatLess", R"({"d": 3})", R"("variable": "d", "op": "<", "value": 3)",
                      false},
        ConditionCase{"FloatLessEqual", R"({"d": 3})", R"("variable": "d", "op": "<=", "value": 3)",
                      true},
        ConditionCase{"IntGreater", R"({"n": {"type": "int", "value": 2}})",
                      R"("variable": "n", "op": ">", "value": 1)", true},
        ConditionCase{"IntGreaterEqualVariable",
                      R"({"n": {"type": "int", "value": 2}, "m": {"type": "int", "value": 3}})",
                      R"("variable": "n", "op": ">=", "value": "$m")", false},
        ConditionCase{"Vec3Equal", R"({"p": [1, 2, 3]})", R"("variable": "p", "value": [1, 2, 3])",
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

// The variable has no value of its own: the condition sees the agent's level change between two
// ticks although nothing writes to the blackboard.
TEST(Runner, VariablesCanMirrorAPropertyOfTheAgent) {
    TreeWorld world;
    ProbeAgent& agent = world.NewAgent();
    BehaviourTree tree(world.Graph("property",
                                   R"({"node": "condition", "variable": "lvl", "op": ">=",
                                       "value": 2, "child": )" +
                                       P(1) + "}",
                                   R"({"lvl": {"from": "Level"}})"),
                       agent.GetSceneObject());
    EXPECT_EQ(tree.Tick(), Status::Failure);
    agent.level = 2;
    EXPECT_EQ(tree.Tick(), Status::Success);
    EXPECT_EQ(tree.GetBlackboard().Get<int>("lvl"), 2);
    // The value belongs to the agent, so writing it through the blackboard is refused even though
    // an int is the right type.
    EXPECT_THROW(tree.GetBlackboard().Set("lvl", 5), std::logic_error);
}

// The parent declares no variables, so "speed" can reach its blackboard only from the sub-tree.
// The first tick runs Probe 1 and one round of the repeat, and the second runs the other round.
// The single e1 shows that the sequence resumed at the sub-tree instead of starting over.
TEST(Runner, SubTreesAreInlinedWithTheirVariables) {
    TreeWorld world;
    world.Write("behaviours/common/probe_twice",
                R"({"type": "BehaviourGraph", "blackboard": {"speed": 6},
                    "root": {"node": "repeat", "count": 2, "child": )" +
                    P(5, R"("value": "$speed")") + "}}");
    ProbeAgent& agent = world.NewAgent();
    BehaviourTree tree(
        world.Graph("parent",
                    R"({"node": "sequence", "children": [)" + P(1) +
                        R"(, {"node": "subtree", "graph": "@behaviours/common/probe_twice"}]})"),
        agent.GetSceneObject());
    tree.Tick();
    tree.Tick();
    EXPECT_EQ(agent.log, "e1 s1 e5 s5 e5 s5");
    EXPECT_FLOAT_EQ(agent.seen, 6.0f);
    EXPECT_GE(tree.GetBlackboard().Find("speed"), 0);
}

// One row of the error table. The message is compared whole, so it fixes the file, the path to the
// node and the wording.
struct LoadErrorCase {
    const char* name;
    std::string blackboard;
    std::string root;
    std::string message;
};

class LoadErrors : public ::testing::TestWithParam<LoadErrorCase> {};

TEST_P(LoadErrors, NameTheFileAndTheNodePath) {
    const LoadErrorCase& c = GetParam();
    TreeWorld world;
    // Helper graphs for the sub-tree rows, written for each row whether it uses them or not. This
    // one declares "speed" as a bool, which clashes with a parent that has it as a float.
    world.Write("behaviours/other", R"({"type": "BehaviourGraph", "blackboard": {"speed": true},
                                       "root": {"node": "wait", "seconds": 1}})");
    // loop_a and loop_b refer to each other, so loading either of them must detect the cycle.
    world.Write("behaviours/loop_a", R"({"type": "BehaviourGraph",
        "root": {"node": "subtree", "graph": "@behaviours/loop_b"}})");
    world.Write("behaviours/loop_b", R"({"type": "BehaviourGraph",
        "root": {"node": "sequence", "children": [{"node": "subtree",
                                                   "graph": "@behaviours/loop_a"}]}})");
    // The second attempt must give the same message. If the first had left a partly loaded graph
    // behind, the second could find it and succeed.
    for (int attempt = 0; attempt < 2; ++attempt) {  // a broken graph is not kept half-loaded
        try {
            world.Graph("bad", c.root, c.blackboard);
            // Reached only if loading did not throw; without it a graph that wrongly loads would
            // pass unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const AssetError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// Paths count children from 0, so children[1] is the second. An error is placed in the file where
// it is found: in the cycle row "bad" refers to loop_a and loop_a to loop_b, and it is loop_b's
// reference back to loop_a that closes the loop, so the message names loop_b.json.
INSTANTIATE_TEST_SUITE_P(
    Runner, LoadErrors,
    ::testing::Values(
        LoadErrorCase{"UnknownTask", "{}",
                      R"({"node": "sequence", "children": [)" + P(1) +
                          R"(, {"node": "task", "task": "Nope"}]})",
                      R"(assets/behaviours/bad.json: root.children[1].task: unknown task "Nope")"},
        LoadErrorCase{
            "MissingVariable", "{}", P(1, R"("value": "$missing")"),
            R"(assets/behaviours/bad.json: root.params.value: no blackboard variable "missing")"},
        LoadErrorCase{"ParameterOfTheWrongType", "{}", P(1, R"("succeed": 3)"),
                      "assets/behaviours/bad.json: root.params.succeed: expected true or false"},
        LoadErrorCase{"VariableOfTheWrongType", R"({"flag": true})", P(1, R"("value": "$flag")"),
                      "assets/behaviours/bad.json: root.params.value: parameter value of Probe is "
                      "a float, but variable \"flag\" is a bool"},
        LoadErrorCase{
            "UnknownParameter", "{}", P(1, R"("speed": 3)"),
            R"(assets/behaviours/bad.json: root.params.speed: task Probe has no parameter "speed")"},
        LoadErrorCase{"UnknownNode", "{}",
                      R"({"node": "selector", "children": [{"node": "sometimes"}]})",
                      "assets/behaviours/bad.json: root.children[0].node: unknown node "
                      "\"sometimes\" (sequence, selector, parallel, repeat, inverter, succeeder, "
                      "wait, cooldown, condition, task, subtree)"},
        LoadErrorCase{"EmptyChildren", "{}", R"({"node": "sequence", "children": []})",
                      "assets/behaviours/bad.json: root.children: a sequence node needs at least "
                      "one child"},
        LoadErrorCase{"BadPolicy", "{}",
                      R"({"node": "parallel", "success": "most", "children": [)" + P(1) + "]}",
                      R"(assets/behaviours/bad.json: root.success: expected "one" or "all")"},
        LoadErrorCase{"WaitOnABoolVariable", R"({"f": true})",
                      R"({"node": "wait", "seconds": "$f"})",
                      "assets/behaviours/bad.json: root.seconds: a length of time is a float, but "
                      "variable \"f\" is a bool"},
        LoadErrorCase{"OrderedCompareOnABool", R"({"f": true})",
                      R"({"node": "condition", "variable": "f", "op": "<"})",
                      "assets/behaviours/bad.json: root.op: a bool can only be compared with == or "
                      "!="},
        LoadErrorCase{
            "ConditionOnAnUnknownVariable", "{}", R"({"node": "condition", "variable": "ghost"})",
            R"(assets/behaviours/bad.json: root.variable: no blackboard variable "ghost")"},
        LoadErrorCase{"UnknownMember", "{}", R"({"node": "wait", "seconds": 1, "secs": 2})",
                      R"(assets/behaviours/bad.json: root.secs: a wait node has no member "secs")"},
        LoadErrorCase{
            "UnknownAgentProperty", R"({"x": {"from": "Mood"}})", P(1),
            R"(assets/behaviours/bad.json: blackboard.x.from: unknown agent property "Mood")"},
        LoadErrorCase{"SubTreeVariableTypeClash", R"({"speed": 2})",
                      R"({"node": "subtree", "graph": "@behaviours/other"})",
                      "assets/behaviours/bad.json: root.graph: variable \"speed\" is a float here "
                      "but a bool in \"@behaviours/other\""},
        LoadErrorCase{"SubTreeCycle", "{}", R"({"node": "subtree", "graph": "@behaviours/loop_a"})",
                      "assets/behaviours/loop_b.json: root.children[0].graph: sub-tree "
                      "\"@behaviours/loop_a\" contains the graph that refers to it"},
        LoadErrorCase{"NoRoot", "{}", "null",
                      "assets/behaviours/bad.json: a behaviour graph needs a \"root\" node"}),
    [](const auto& info) { return std::string(info.param.name); });

// The graph itself is valid and loads, which is why that step stands outside the try block. The
// component is missed only when a tree is built for a particular object, so the message names both
// the node and the object.
TEST(Runner, ATaskWithoutItsAgentComponentFailsToBuildNamingTheNode) {
    TreeWorld world;
    SceneObject& bare = world.runtime.CreateObject("Bare");
    const BehaviourGraph& graph =
        world.Graph("needs_agent", R"({"node": "sequence", "children": [)" + P(1) + "]}");
    try {
        BehaviourTree tree(graph, bare);
        ADD_FAILURE() << "built";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "assets/behaviours/needs_agent.json: root.children[0]: task Probe needs a "
                  "ProbeAgent, and Bare has none");
    }
}

// Children are indented by two spaces under their parent. The dash marks a node the last tick did
// not reach: the sequence is held up at the wait, so the second Probe has no status.
TEST(Runner, TheTraceShowsWhatEachNodeDidOnTheLastTick) {
    TreeWorld world;
    ProbeAgent& agent = world.NewAgent();
    BehaviourTree tree(
        world.Graph("trace", R"({"node": "sequence", "name": "attack", "children": [)" + P(1) +
                                 R"(, {"node": "wait", "seconds": 1.5}, )" + P(2) + "]}"),
        agent.GetSceneObject());
    tree.Tick();
    EXPECT_EQ(tree.Trace(),
              "sequence \"attack\" Running\n"
              "  task Probe Success\n"
              "  wait 1.5s Running\n"
              "  task Probe -\n");
}

// ---- the owner component and the frame step

class OwnerTest : public ::testing::Test {
protected:
    // Puts a tree on the agent's object. The component belongs to that object and goes with it
    // when it is destroyed, so the returned reference must not be used after that.
    BehaviourTreeOwner& Owner(ProbeAgent& agent, const BehaviourGraph& graph) {
        auto& owner = agent.GetSceneObject().AddComponent<BehaviourTreeOwner>();
        owner.SetGraph(&graph);
        return owner;
    }
    // gtest makes a new fixture for each test, so the agents of one test live in a world of their
    // own. The tree counts and tree numbers checked below rely on no owners being left from an
    // earlier test.
    TreeWorld world;
};

TEST_F(OwnerTest, EveryEnabledTreeTicksOncePerFrame) {
    const BehaviourGraph& graph = world.Graph("forever", P(1, Forever));
    ProbeAgent& a = world.NewAgent("A");
    ProbeAgent& b = world.NewAgent("B");
    BehaviourTreeOwner& ownerA = Owner(a, graph);
    BehaviourTreeOwner& ownerB = Owner(b, graph);
    // Three frames give three ticks: one e1 and two u1. No test code calls Tick here.
    world.runtime.RunFrames(3);
    EXPECT_EQ(ownerA.Tree()->TickCount(), 3);
    EXPECT_EQ(ownerB.Tree()->TickCount(), 3);
    EXPECT_EQ(a.log, "e1 u1 u1");
    EXPECT_EQ(BehaviourSystem::Instance().Count(), 2u);

    // Disabled: its running task stops and it no longer ticks; enabled again it starts afresh.
    ownerA.SetEnabled(false);
    // The stop is logged at once, before another frame runs.
    EXPECT_EQ(a.log, "e1 u1 u1 s1");
    world.runtime.RunFrames(2);
    EXPECT_EQ(ownerA.Tree()->TickCount(), 3);
    ownerA.SetEnabled(true);
    world.runtime.Frame();
    EXPECT_EQ(a.log, "e1 u1 u1 s1 e1");

    // The agent is gone by the time its log is checked, so the log is mirrored into a string that
    // outlives it.
    std::string lastWords;
    b.mirror = &lastWords;
    world.runtime.Destroy(b.GetSceneObject());
    world.runtime.Frame();
    EXPECT_EQ(BehaviourSystem::Instance().Count(), 1u);
    // B was ticked in 3 + 2 + 1 = 6 frames, which gives one e1 and five u1. The frame that
    // destroys it adds s1 and no sixth u1.
    EXPECT_EQ(lastWords, "e1 u1 u1 u1 u1 u1 s1");  // no tick once flagged; stopped as it went
}

TEST_F(OwnerTest, TheDebugConsoleLogsTheTraceOfTheTreePickedByNumber) {
    const BehaviourGraph& graph = world.Graph("forever", P(1, Forever));
    Owner(world.NewAgent("A"), graph);
    Owner(world.NewAgent("B"), graph);
    world.runtime.RunFrames(2);
    DebugOptionsContainer* options = DebugConsole::Instance().Find("Behaviour trees");
    // The pointer is dereferenced below, so the test has to end here if the options are missing.
    ASSERT_NE(options, nullptr);
    // Begins capturing after the setup, so that the list below holds just what the two button
    // presses log.
    LogCapture log;
    // Trees are numbered from 0 in the order they were made, so 1 picks B. Number 5 is out of
    // range and leads to a message instead of an exception.
    DebugConsole::Instance().Write(*options->Find("Tree number"), 1);
    DebugConsole::Instance().Run(*options->Find("Log its trace"));
    DebugConsole::Instance().Write(*options->Find("Tree number"), 5);
    DebugConsole::Instance().Run(*options->Find("Log its trace"));
    EXPECT_EQ(log.Messages(LogLevel::Info),
              (std::vector<std::string>{"B: behaviours/forever\ntask Probe Running\n",
                                        "no behaviour tree number 5 (there are 2)"}));
}

// The graph gives the variables their types and defaults, and the template overrides the values
// for one object. The 4 is stored as an int because the graph declares count as one, although a
// plain number in a graph would be a float.
TEST_F(OwnerTest, TheTemplateSetsStartingValuesOfTheVariables) {
    world.Write("behaviours/valued", R"({"type": "BehaviourGraph",
        "blackboard": {"speed": 1, "count": {"type": "int", "value": 1}},
        "root": {"node": "task", "task": "Probe", "params": {"value": "$speed"}}})");
    world.Write("templates/valued", R"({"name": "Valued", "components": [
        {"type": "ProbeAgent"},
        {"type": "BehaviourTreeOwner", "graph": "@behaviours/valued",
         "blackboard": {"speed": 7.5, "count": 4}}]})");
    // The template names the component by its class name, so the class has to be registered before
    // the template is loaded.
    ClassRegistry::Register<ProbeAgent>();
    SceneObject& object = world.runtime.Instantiate(world.assets->LoadTemplate("templates/valued"));
    world.runtime.Frame();
    EXPECT_FLOAT_EQ(object.GetComponent<ProbeAgent>()->seen, 7.5f);
    EXPECT_EQ(object.GetComponent<BehaviourTreeOwner>()->GetBlackboard()->Get<int>("count"), 4);
}

// The value 2.5 does not fit an int variable. The error is logged as an exception and does not
// escape from Instantiate, so the object still exists, but without a tree.
TEST_F(OwnerTest, AStartingValueOfTheWrongTypeIsRefusedWithItsPlace) {
    world.Write("behaviours/counted", R"({"type": "BehaviourGraph",
        "blackboard": {"count": {"type": "int", "value": 1}},
        "root": {"node": "wait", "seconds": 1}})");
    world.Write("templates/counted", R"({"name": "Counted", "components": [
        {"type": "BehaviourTreeOwner", "graph": "@behaviours/counted",
         "blackboard": {"count": 2.5}}]})");
    LogCapture log;
    SceneObject& object =
        world.runtime.Instantiate(world.assets->LoadTemplate("templates/counted"));
    auto* owner = object.GetComponent<BehaviourTreeOwner>();
    EXPECT_EQ(owner->Tree(), nullptr);  // no half-set tree is kept
    owner->SetEnabled(false);
    // Enabling the component again makes another attempt to build the tree, which fails the same
    // way and brings the count of logged exceptions to two.
    owner->SetEnabled(true);
    EXPECT_EQ(owner->Tree(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Exception), 2);
    // Cleared so that the third attempt can be checked alone: it must log exactly one message,
    // naming the template's file and the place of the value in it, not the graph's.
    log.Clear();
    owner->SetEnabled(false);
    owner->SetEnabled(true);
    EXPECT_EQ(log.Messages(LogLevel::Exception),
              std::vector<std::string>{"assets/templates/counted.json: "
                                       "components[0].blackboard.count: expected a whole number"});
}

}  // namespace
