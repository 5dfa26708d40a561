#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"

using namespace Engine;

namespace {

struct Host : Component {};

class RoutineTest : public ::testing::Test {
protected:
    // 0.1 s frames make the timings easy to read.
    Runtime runtime{std::make_unique<FixedStepPlatform>(0.1)};
    Host& host = runtime.CreateObject("Host").AddComponent<Host>();
    std::vector<std::string> steps;
};

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenResumesNextFrame) {
    auto body = [this]() -> Routine {
        steps.push_back("a");
        co_await NextFrame{};
        steps.push_back("b");
        co_await EndOfFrame{};
        steps.push_back("c");
    };
    host.StartRoutine(body());
    EXPECT_EQ(steps, std::vector<std::string>{"a"});
    runtime.Frame();
    EXPECT_EQ(steps, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroAndRealWaitsDoNot) {
    bool scaled = false, real = false;
    auto waitScaled = [&]() -> Routine {
        co_await WaitForSeconds{0.25f};
        scaled = true;
    };
    auto waitReal = [&]() -> Routine {
        co_await WaitForRealSeconds{0.25f};
        real = true;
    };
    Time::SetTimeScale(0);
    host.StartRoutine(waitScaled());
    host.StartRoutine(waitReal());
    runtime.RunFrames(5);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    Time::SetTimeScale(1);
    runtime.RunFrames(2);
    EXPECT_FALSE(scaled);
    runtime.Frame();
    EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, WaitUntilIsTestedFromTheNextFrame) {
    int tests = 0;
    bool open = false, done = false;
    auto body = [&]() -> Routine {
        co_await WaitUntil{[&] {
            ++tests;
            return open;
        }};
        done = true;
    };
    host.StartRoutine(body());
    EXPECT_EQ(tests, 0);
    runtime.RunFrames(3);
    EXPECT_EQ(tests, 3);
    open = true;
    runtime.Frame();
    EXPECT_TRUE(done);
}

// A predicate too large for std::function's own buffer lives on the heap: the wait must own
// it exactly once, however it was handed over (written in place, or a function moved in).
TEST_F(RoutineTest, AWaitOwnsItsPredicateOnceWhateverItsSize) {
    struct Counted {
        explicit Counted(int& live) : live(&live) { ++live; }
        Counted(const Counted& other) : live(other.live) { ++*live; }
        ~Counted() { --*live; }
        int* live;
    };
    int live = 0;
    bool open = false, inPlace = false, movedIn = false;
    int a = 0, b = 0, c = 0, d = 0;
    auto writtenInPlace = [&]() -> Routine {
        co_await WaitUntil{[&open, &a, &b, &c, &d] { return open && a + b + c + d == 0; }};
        inPlace = true;
    };
    auto handedOver = [&](std::function<bool()> predicate) -> Routine {
        co_await WaitUntil{std::move(predicate)};
        movedIn = true;
    };
    host.StartRoutine(writtenInPlace());
    {
        Counted counted(live);
        std::string padding(64, 'x');
        host.StartRoutine(handedOver([&open, counted, padding] { return open; }));
    }
    runtime.RunFrames(2);
    EXPECT_GT(live, 0);
    open = true;
    runtime.RunFrames(2);
    EXPECT_TRUE(inPlace);
    EXPECT_TRUE(movedIn);
    EXPECT_EQ(live, 0);
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEndBeforeTheParentGoesOn) {
    auto child = [this]() -> Routine {
        steps.push_back("child start");
        co_await NextFrame{};
        steps.push_back("child end");
    };
    auto quick = [this]() -> Routine {
        steps.push_back("quick");
        co_return;
    };
    auto parent = [&, this]() -> Routine {
        co_await quick();
        co_await child();
        steps.push_back("parent end");
    };
    host.StartRoutine(parent());
    EXPECT_EQ(steps, (std::vector<std::string>{"quick", "child start"}));
    runtime.Frame();
    EXPECT_EQ(steps, (std::vector<std::string>{"quick", "child start", "child end", "parent end"}));
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForThatRoutine) {
    auto slow = [&]() -> Routine { co_await WaitForSeconds{0.3f}; };
    RoutineHandle handle = host.StartRoutine(slow());
    bool after = false;
    auto waiter = [&]() -> Routine {
        co_await handle;
        after = true;
    };
    host.StartRoutine(waiter());
    runtime.RunFrames(2);
    EXPECT_FALSE(after);
    EXPECT_TRUE(handle.IsRunning());
    runtime.RunFrames(2);
    EXPECT_TRUE(after);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, RoutinesStopForGoodWhenTheirOwnerIsDisabledOrDestroyed) {
    int ticks = 0;
    auto forever = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    };
    RoutineHandle handle = host.StartRoutine(forever());
    runtime.RunFrames(2);
    EXPECT_EQ(ticks, 3);
    host.GetSceneObject().SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    host.GetSceneObject().SetActive(true);
    runtime.RunFrames(2);
    EXPECT_EQ(ticks, 3) << "a stopped routine never resumes";

    handle = host.StartRoutine(forever());
    runtime.Destroy(host.GetSceneObject());
    runtime.Frame();
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnerEndsSafely) {
    bool after = false;
    auto body = [&]() -> Routine {
        co_await NextFrame{};
        host.GetSceneObject().SetActive(false);
        co_await NextFrame{};
        after = true;
    };
    RoutineHandle handle = host.StartRoutine(body());
    runtime.RunFrames(3);
    EXPECT_FALSE(after);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, ExceptionInARoutineIsLoggedAndEndsIt) {
    LogCapture log;
    auto body = [&]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    };
    RoutineHandle handle = host.StartRoutine(body());
    runtime.Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "routine failed"));
    EXPECT_FALSE(handle.IsRunning());
}

}  // namespace
