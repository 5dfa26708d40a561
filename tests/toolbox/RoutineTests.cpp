/*
 * Tests two ways of running code on the frame loop: RoutineRunner, which hands the frame callbacks
 * to subscribers, and CoroutineUtils, which calls back after a wait tied to an owner component.
 * Callbacks and LateRecorder append names to one list, so a comparison checks order as well as
 * count. The components reach that list through g_calls, which the fixtures set before the tests
 * step a frame and clear on the way out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "src/toolbox/CoroutineUtils.h"
#include "src/toolbox/RoutineRunner.h"

using namespace Engine;
using Rollshot::Toolbox::CoroutineUtils;
using Rollshot::Toolbox::RoutineRunner;

namespace {

// Components are created by type, without arguments, so they find the test's list through this
// pointer. It is null outside a fixture's lifetime, and LateUpdate does not check for that.
std::vector<std::string>* g_calls = nullptr;

class LateRecorder : public Component {
public:
    void LateUpdate() override { g_calls->push_back("late"); }
};

class RoutineRunnerTest : public ::testing::Test {
protected:
    RoutineRunnerTest()
        : runner(runtime.CreateObject("RoutineRunner").AddComponent<RoutineRunner>()) {
        g_calls = &calls;
    }
    ~RoutineRunnerTest() override { g_calls = nullptr; }

    // Declaration order matters: runner is initialised from runtime, so runtime must come first.
    // As members are destroyed in reverse, the list also outlives the runtime.
    std::vector<std::string> calls;
    Runtime runtime;
    RoutineRunner& runner;
};

TEST_F(RoutineRunnerTest, ForwardsTheFrameCallbacks) {
    auto update = runner.OnUpdate.Subscribe([&] { calls.push_back("update"); });
    auto late = runner.OnLateUpdate.Subscribe([&] { calls.push_back("late"); });
    auto fixed = runner.OnFixedUpdate.Subscribe([&] { calls.push_back("fixed"); });
    runtime.Frame();  // Start only: the first fixed steps come before the first Update
    calls.clear();
    // 0.02 s steps in 1/60 s frames: one step in each of these frames.
    runtime.Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"fixed", "update", "late"}));
}

TEST_F(RoutineRunnerTest, AThrowingSubscriberEndsThatPassAndIsLogged) {
    LogCapture log;
    auto first = runner.OnUpdate.Subscribe([&] { calls.push_back("first"); });
    auto failing = runner.OnUpdate.Subscribe([] { throw std::runtime_error("bad subscriber"); });
    auto last = runner.OnUpdate.Subscribe([&] { calls.push_back("last"); });
    runtime.Frame();
    // The exception leaves the pass at the second subscriber, so the third is not reached in this
    // frame, while Frame itself returns normally.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "bad subscriber"));
}

TEST_F(RoutineRunnerTest, ASubscriberLeavingDuringThePassDoesNotStopTheOthers) {
    // Declared before it is assigned because the callback captures it by reference and resets it
    // while the pass over the subscribers is still running.
    Subscription self;
    self = runner.OnUpdate.Subscribe([&] {
        calls.push_back("self");
        self.Reset();
    });
    auto after = runner.OnUpdate.Subscribe([&] { calls.push_back("after"); });
    runtime.Frame();
    runtime.Frame();
    // The first frame gives "self" and "after", the second only "after". A skipped neighbour would
    // show up as a missing "after" in the first frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "after", "after"}));
}

// ---- CoroutineUtils --------------------------------------------------------------------------

class CoroutineUtilsTest : public ::testing::Test {
protected:
    CoroutineUtilsTest() : owner(runtime.CreateObject("Owner").AddComponent<LateRecorder>()) {
        g_calls = &calls;
        // Steps the owner through its first frame and then drops the "late" that this records, so
        // tests begin with a running owner and an empty list.
        runtime.Frame();
        calls.clear();
    }
    ~CoroutineUtilsTest() override { g_calls = nullptr; }

    std::vector<std::string> calls;
    Runtime runtime;
    LateRecorder& owner;
};

TEST_F(CoroutineUtilsTest, WaitForFramesCountsEndsOfFrames) {
    struct Case {
        int frames;
        int frameOfCall;  // frames stepped before the call (0: inside the starting call)
    };
    // Zero and negative counts call back at once, before WaitForFrames returns, so calledAt is 0.
    // With 3, the callback comes during the third Frame.
    for (Case c : {Case{0, 0}, Case{-3, 0}, Case{1, 1}, Case{3, 3}}) {
        calls.clear();
        // Stays at -1 until the callback runs, which also keeps the loop below going. The limit of
        // 10 frames turns a lost callback into a failed check instead of a hang.
        int calledAt = -1;
        int stepped = 0;
        CoroutineUtils::WaitForFrames(owner, c.frames, [&] {
            calledAt = stepped;
            calls.push_back("callback");
        });
        while (calledAt < 0 && stepped < 10) {
            ++stepped;
            runtime.Frame();
        }
        EXPECT_EQ(calledAt, c.frameOfCall) << "frames " << c.frames;
        if (c.frames == 1) {
            // At the end of the frame: after the LateUpdates.
            EXPECT_EQ(calls, (std::vector<std::string>{"late", "callback"}));
        }
    }
}

TEST_F(CoroutineUtilsTest, WaitForFramesStartedInsideAFrameEndsThatFrame) {
    bool called = false;
    auto sub = runtime.InputStep.Subscribe([&] {
        // The fixture has already stepped frame 1, so this is the frame stepped below. A wait of 1
        // begun in its input step ends with that same frame, not the next.
        if (Time::FrameCount() == 2) {
            CoroutineUtils::WaitForFrames(owner, 1, [&] { called = true; });
        }
    });
    runtime.Frame();
    EXPECT_TRUE(called);
}

TEST_F(CoroutineUtilsTest, WaitForSecondsFollowsGameTimeAndRealSecondsDoNot) {
    bool scaled = false;
    bool real = false;
    Time::SetTimeScale(0);
    CoroutineUtils::WaitForSeconds(owner, 2, [&] { scaled = true; });
    CoroutineUtils::WaitForRealSeconds(owner, 2, [&] { real = true; });
    runtime.RunFrames(110);  // 1.83 s
    EXPECT_FALSE(real);
    // 130 frames in total are about 2.17 s, past the 2 s wait.
    runtime.RunFrames(20);
    EXPECT_TRUE(real) << "real seconds pass while the game is paused";
    EXPECT_FALSE(scaled) << "game time stands still at time scale 0";
    Time::SetTimeScale(1);
    // The scaled wait has gained nothing so far, so it needs its full 2 s from here; 130 frames
    // give about 2.17 s.
    runtime.RunFrames(130);
    EXPECT_TRUE(scaled);
}

TEST_F(CoroutineUtilsTest, WaitUntilCallsOnceWhenThePredicateHolds) {
    bool open = false;
    int called = 0;
    LateRecorder& returned = CoroutineUtils::WaitUntil(
        owner, [&] { return open; }, [&] { ++called; });
    EXPECT_EQ(&returned, &owner);
    runtime.RunFrames(3);
    EXPECT_EQ(called, 0);
    open = true;
    // Runs on for several frames after the predicate turns true, so a callback repeated every
    // frame would count to 3.
    runtime.RunFrames(3);
    EXPECT_EQ(called, 1);
}

TEST_F(CoroutineUtilsTest, AnOwnerThatGoesFirstNeverCallsBack) {
    auto& other = runtime.CreateObject("Other").AddComponent<LateRecorder>();
    bool destroyedCalled = false;
    bool deactivatedCalled = false;
    CoroutineUtils::WaitForFrames(owner, 3, [&] { destroyedCalled = true; });
    CoroutineUtils::WaitForSeconds(other, 1, [&] { deactivatedCalled = true; });
    runtime.Destroy(owner.GetSceneObject());
    other.GetSceneObject().SetActive(false);
    // The object is switched back on well before its 1 s wait would be over. The 90 frames that
    // follow are 1.5 s, so a wait that was merely paused, or that started again, would call back
    // and fail the test.
    runtime.RunFrames(3);
    other.GetSceneObject().SetActive(true);
    runtime.RunFrames(90);
    EXPECT_FALSE(destroyedCalled);
    EXPECT_FALSE(deactivatedCalled);
}

}  // namespace
