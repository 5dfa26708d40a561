/*
 * Covers two state machines: one keyed by an enum with a table of callbacks, the other keyed by
 * state type with optional interfaces. States write their callbacks into a list of strings, and
 * the tests compare the whole list, which fixes both the order of exit and enter and the absence
 * of extra calls. In both machines, changing to the current state leaves it and enters it again.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "src/toolbox/EnumStateMachine.h"
#include "src/toolbox/GenericStateMachine.h"

using namespace Rollshot::Toolbox;

namespace {

// Unused is left out of the fixture's table, so it serves as the unregistered state; one test adds
// it with empty callbacks.
enum class Phase { Idle, Run, Unused };

class EnumStateMachineTest : public ::testing::Test {
protected:
    EnumStateMachineTest() {
        for (Phase p : {Phase::Idle, Phase::Run}) {
            std::string name = p == Phase::Idle ? "idle" : "run";
            // The callbacks capture the fixture, so they write to its list wherever the machine
            // keeps them. The name is captured by value because it is gone after this pass of the
            // loop.
            states[p] = EnumStateInfo{[this, name] { calls.push_back(name + ":enter"); },
                                      [this, name] { calls.push_back(name + ":update"); },
                                      [this, name] { calls.push_back(name + ":late"); },
                                      [this, name] { calls.push_back(name + ":exit"); }};
        }
    }
    std::vector<std::string> calls;
    std::map<Phase, EnumStateInfo> states;
};

TEST_F(EnumStateMachineTest, ChangingStateExitsTheOldBeforeEnteringTheNew) {
    EnumStateMachine<Phase> machine(states);
    EXPECT_FALSE(machine.IsCurrentState(Phase::Idle));
    machine.Update();  // nothing current yet: nothing happens
    machine.ChangeState(Phase::Idle);
    machine.Update();
    machine.LateUpdate();
    machine.ChangeState(Phase::Run);
    // Changing to the state that is already current is not ignored: it accounts for the "run:exit"
    // and second "run:enter" below.
    machine.ChangeState(Phase::Run);
    EXPECT_TRUE(machine.IsCurrentState(Phase::Run));
    EXPECT_EQ(calls, (std::vector<std::string>{"idle:enter", "idle:update", "idle:late",
                                               "idle:exit", "run:enter", "run:exit", "run:enter"}));
}

TEST_F(EnumStateMachineTest, AnUnregisteredStateThrowsAndKeepsTheCurrentOne) {
    EnumStateMachine<Phase> machine(states);
    machine.ChangeState(Phase::Idle);
    // Emptied so that the later check proves the failed change ran neither the exit of Idle nor
    // any enter. The lookup has to come before the exit for that to hold.
    calls.clear();
    try {
        machine.ChangeState(Phase::Unused);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "State is not registered");
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(machine.IsCurrentState(Phase::Idle));
}

TEST_F(EnumStateMachineTest, MissingCallbacksAreSkipped) {
    states[Phase::Unused] = EnumStateInfo{};
    EnumStateMachine<Phase> machine(states);
    machine.ChangeState(Phase::Unused);
    machine.Update();
    machine.LateUpdate();
    // Leaving a state without an exit callback must work too, so the only entry is the enter of
    // Idle.
    machine.ChangeState(Phase::Idle);
    EXPECT_EQ(calls, (std::vector<std::string>{"idle:enter"}));
}

// The machine constructs its states itself, so they cannot be handed a list. A test points this at
// its local list before the first change of state and clears it before that list goes out of
// scope.
std::vector<std::string>* g_calls = nullptr;

struct Walking : IState, IEnterState, IExitState, IUpdateState, ILateUpdateState {
    // Counts constructions across all tests in the process, so a test that checks it must set it
    // to 0 first. The entered field belongs to one instance and shows whether its data survives.
    static inline int constructed = 0;
    int entered = 0;
    Walking() { ++constructed; }
    void OnEnter() override {
        ++entered;
        g_calls->push_back("walk:enter");
    }
    void OnExit() override { g_calls->push_back("walk:exit"); }
    void OnUpdate() override { g_calls->push_back("walk:update"); }
    void OnLateUpdate() override { g_calls->push_back("walk:late"); }
};

// Has no exit or update interface, so the machine must find out per state which calls apply.
struct Standing : IState, IEnterState {
    void OnEnter() override { g_calls->push_back("stand:enter"); }
};

TEST(GenericStateMachine, StatesAreMadeOnceAndKeepTheirData) {
    std::vector<std::string> calls;
    g_calls = &calls;
    Walking::constructed = 0;
    GenericStateMachine machine;
    Walking& first = machine.ChangeState<Walking>();
    Walking& second = machine.ChangeState<Walking>();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(Walking::constructed, 1);
    // Both entries reached the same object: a fresh instance for the second change would have 1
    // here.
    EXPECT_EQ(second.entered, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"walk:enter", "walk:exit", "walk:enter"}));
    g_calls = nullptr;
}

TEST(GenericStateMachine, AStateWithoutUpdatesGetsNone) {
    std::vector<std::string> calls;
    g_calls = &calls;
    GenericStateMachine machine;
    machine.Update();  // nothing current yet
    machine.ChangeState<Walking>();
    machine.Update();
    machine.LateUpdate();
    machine.ChangeState<Standing>();
    machine.Update();
    machine.LateUpdate();
    // The Update and LateUpdate after the change to Standing add nothing, and Walking gets no more
    // of them once it has been left.
    EXPECT_EQ(calls, (std::vector<std::string>{"walk:enter", "walk:update", "walk:late",
                                               "walk:exit", "stand:enter"}));
    g_calls = nullptr;
}

}  // namespace
