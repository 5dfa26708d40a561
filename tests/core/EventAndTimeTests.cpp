/*
 * Exercises event delivery, the clock, the frame loop, work posted from another thread and the
 * random generator. Callbacks write into local variables captured by reference, and Subscription
 * handles decide how long each one stays attached. The time tests build a Runtime on a platform
 * with a fixed frame length, so the expected clock values can be worked out by hand and read back
 * through the static Time functions.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Runtime.h"

using namespace Engine;

namespace {

TEST(EventTest, RaisesInOrderAndSurvivesChangesDuringTheRaise) {
    Event<int> event;
    std::vector<std::string> calls;
    // Both handles exist before the first callback is made, because it captures them by reference
    // and changes them while the event is being raised.
    Subscription second;
    Subscription late;
    Subscription first = event.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        second.Reset();  // removed before its turn: not called
        late = event.Subscribe([&](int) { calls.push_back("late"); });
    });
    second = event.Subscribe([&](int) { calls.push_back("second"); });
    event.Raise(1);
    EXPECT_EQ(calls, std::vector<std::string>{"first 1"});
    calls.clear();
    // Left attached, the first callback would add "first 2" to the second raise and replace late
    // with a new subscription.
    first.Reset();
    event.Raise(2);
    EXPECT_EQ(calls, std::vector<std::string>{"late"});
}

TEST(EventTest, SubscriptionEndsWithItsOwnerAndMayOutliveTheEvent) {
    int calls = 0;
    // Declared outside the block so that it outlives the event it is subscribed to.
    Subscription kept;
    {
        Event<> event;
        {
            Subscription s = event.Subscribe([&] { ++calls; });
            event.Raise();
        }
        event.Raise();
        kept = event.Subscribe([&] { ++calls; });
    }
    kept.Reset();  // the event is gone; nothing happens
    EXPECT_EQ(calls, 1);
}

TEST(EventTest, SafeRaiseLogsAFailingSubscriberAndGoesOn) {
    Event<> event;
    int calls = 0;
    auto a = event.Subscribe([] { throw std::runtime_error("bad subscriber"); });
    auto b = event.Subscribe([&] { ++calls; });
    LogCapture log;
    event.RaiseSafe();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "bad subscriber"));
    // Plain Raise lets the exception out to the caller, and b, which comes after a, is not
    // reached.
    EXPECT_THROW(event.Raise(), std::runtime_error);

    // What is thrown need not be a std::exception: it is logged the same way and goes no further.
    Event<int> typed;
    auto c = typed.Subscribe([](int) { throw 42; });
    auto d = typed.Subscribe([&](int n) { calls += n; });
    log.Clear();
    EXPECT_NO_THROW(typed.RaiseSafe(10));
    // 1 from the first RaiseSafe plus 10 from d; had the throwing Raise reached b, this would be
    // 12.
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(log.Messages(LogLevel::Exception),
              std::vector<std::string>{"an exception that is not a std::exception"});
}

TEST(TimeTest, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
    Runtime runtime{std::make_unique<FixedStepPlatform>(0.05)};
    int steps = 0;
    auto s = runtime.PhysicsStep.Subscribe([&](float dt) {
        EXPECT_FLOAT_EQ(dt, 0.02f);
        EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
        ++steps;
    });
    // Each 0.05 s frame holds two and a half steps of 0.02 s, so reaching ten steps needs the
    // remainder carried from frame to frame.
    runtime.RunFrames(4);  // 0.2 s
    EXPECT_EQ(steps, 10);
    Time::SetTimeScale(0);
    runtime.RunFrames(4);
    EXPECT_EQ(steps, 10);
    // Real time covers all eight frames, 8 * 0.05, while game time stays at the 0.2 s reached
    // before the scale became zero.
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 0.4, 1e-9);
    EXPECT_NEAR(Time::GameTime(), 0.2, 1e-6);
    EXPECT_EQ(Time::FrameCount(), 8);
}

TEST(TimeTest, RealDeltaIsClampedBeforeScaling) {
    Runtime runtime{std::make_unique<FixedStepPlatform>(2.0)};
    Time::SetTimeScale(0.5f);
    runtime.Frame();
    // With a maximum of m, clamping first gives m and then m * 0.5. Scaling first would give 1 s
    // before the clamp, and a different result whenever m is below 2.
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), Time::MaximumDeltaTime());
    EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::MaximumDeltaTime() * 0.5f);
}

TEST(FrameLoopTest, InsertedStepsRunFromTheNextFrameInTreeOrder) {
    Runtime runtime;
    std::vector<std::string> order;
    struct Probe : Component {
        std::vector<std::string>* order;
        void Update() override { order->push_back("update"); }
    };
    runtime.CreateObject("P").AddComponent<Probe>().order = &order;
    FrameStep* update = runtime.Loop().Find(FrameLoop::Update);
    ASSERT_NE(update, nullptr);
    update->children.insert(update->children.begin() + 2,
                            FrameStep{"AfterUpdate", [&] { order.push_back("after"); }, {}});
    // This insert may move the steps stored under the root, so the update pointer is not used
    // after it.
    runtime.Loop().Root().children.insert(
        runtime.Loop().Root().children.begin() + 1,
        FrameStep{"Early", [&] { order.push_back("early"); }, {}});
    runtime.Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"early", "update", "after"}));
}

TEST(MainThreadTest, PostedWorkRunsOnTheMainThreadInALaterFrame) {
    Runtime runtime;
    std::thread::id ranOn;
    std::thread worker([&] { runtime.Post([&] { ranOn = std::this_thread::get_id(); }); });
    // Joining first guarantees that the work is queued before the frame that has to run it.
    worker.join();
    EXPECT_TRUE(runtime.IsMainThread());
    runtime.Frame();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(a.NextUInt(), b.NextUInt());
    }
    // The integer range excludes its upper bound, so Range(3) yields 0, 1 or 2; the flags prove
    // that both ends really occur.
    bool sawZero = false, sawTop = false;
    for (int i = 0; i < 10000; ++i) {
        int n = a.Range(3);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3);
        sawZero |= n == 0;
        sawTop |= n == 2;
        float f = a.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        ASSERT_LE(a.InsideUnitCircle().SqrMagnitude(), 1.0f + 1e-6f);
    }
    EXPECT_TRUE(sawZero && sawTop);
    EXPECT_EQ(a.Range(0), 0);
    EXPECT_FLOAT_EQ(a.Range(2.0f, 2.0f), 2.0f);
}

}  // namespace
