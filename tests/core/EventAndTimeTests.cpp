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
    first.Reset();
    event.Raise(2);
    EXPECT_EQ(calls, std::vector<std::string>{"late"});
}

TEST(EventTest, SubscriptionEndsWithItsOwnerAndMayOutliveTheEvent) {
    int calls = 0;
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
    EXPECT_THROW(event.Raise(), std::runtime_error);

    // What is thrown need not be a std::exception: it is logged the same way and goes no further.
    Event<int> typed;
    auto c = typed.Subscribe([](int) { throw 42; });
    auto d = typed.Subscribe([&](int n) { calls += n; });
    log.Clear();
    EXPECT_NO_THROW(typed.RaiseSafe(10));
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
    runtime.RunFrames(4);  // 0.2 s
    EXPECT_EQ(steps, 10);
    Time::SetTimeScale(0);
    runtime.RunFrames(4);
    EXPECT_EQ(steps, 10);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 0.4, 1e-9);
    EXPECT_NEAR(Time::GameTime(), 0.2, 1e-6);
    EXPECT_EQ(Time::FrameCount(), 8);
}

TEST(TimeTest, RealDeltaIsClampedBeforeScaling) {
    Runtime runtime{std::make_unique<FixedStepPlatform>(2.0)};
    Time::SetTimeScale(0.5f);
    runtime.Frame();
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
    runtime.Loop().Root().children.insert(
        runtime.Loop().Root().children.begin() + 1,
        FrameStep{"Early", [&] { order.push_back("early"); }, {}});
    runtime.Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"early", "update", "after"}));
}

std::vector<std::string> Types(const FrameStep& step) {
    std::vector<std::string> types;
    for (const FrameStep& child : step.children) {
        types.push_back(child.type);
    }
    return types;
}

TEST(FrameLoopTest, NamedStepsGoInAfterOrBeforeTheirNeighbourAndComeOut) {
    Runtime runtime;
    std::vector<std::string> order;
    FrameLoop& loop = runtime.Loop();
    EXPECT_TRUE(loop.InsertAfter(FrameLoop::ComponentUpdate,
                                 FrameStep{"After", [&] { order.push_back("after"); }, {}}));
    EXPECT_TRUE(loop.InsertBefore(FrameLoop::ComponentUpdate,
                                  FrameStep{"Before", [&] { order.push_back("before"); }, {}}));
    EXPECT_TRUE(loop.InsertBefore(FrameLoop::TimeUpdate,
                                  FrameStep{"First", [&] { order.push_back("first"); }, {}}));
    // No such neighbour: the step still runs, last.
    EXPECT_FALSE(
        loop.InsertAfter("Nowhere", FrameStep{"Last", [&] { order.push_back("last"); }, {}}));
    EXPECT_EQ(Types(*loop.Find(FrameLoop::Update)),
              (std::vector<std::string>{FrameLoop::Input, "Before", FrameLoop::ComponentUpdate,
                                        "After", FrameLoop::Routines, FrameLoop::MainThreadTasks}));
    runtime.Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "before", "after", "last"}));

    order.clear();
    EXPECT_TRUE(loop.Remove("After"));
    EXPECT_TRUE(loop.Remove("First"));
    EXPECT_FALSE(loop.Remove("After"));
    runtime.Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"before", "last"}));
}

TEST(FrameLoopTest, TreeEditsFindTheFirstMatchAndCanRefuseDuplicates) {
    FrameStep tree{"", nullptr, {FrameStep{"A", nullptr, {FrameStep{"X"}}}, FrameStep{"X"}}};
    FrameStep* parent = FrameLoop::InsertBefore(tree, "X", FrameStep{"New"});
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->type, "A");  // depth first: A's child comes before the top-level X
    EXPECT_EQ(Types(tree.children[0]), (std::vector<std::string>{"New", "X"}));
    EXPECT_EQ(FrameLoop::InsertAfter(tree, "X", FrameStep{"New"}, false), nullptr);
    EXPECT_EQ(Types(tree.children[0]), (std::vector<std::string>{"New", "X"}));
    EXPECT_EQ(FrameLoop::InsertAfter(tree, "Nope", FrameStep{"New"}), nullptr);
    EXPECT_TRUE(FrameLoop::Remove(tree, "X"));
    EXPECT_EQ(Types(tree.children[0]), (std::vector<std::string>{"New"}));
    EXPECT_EQ(Types(tree), (std::vector<std::string>{"A", "X"}));
}

TEST(MainThreadTest, PostedWorkRunsOnTheMainThreadInALaterFrame) {
    Runtime runtime;
    std::thread::id ranOn;
    std::thread worker([&] { runtime.Post([&] { ranOn = std::this_thread::get_id(); }); });
    worker.join();
    EXPECT_TRUE(runtime.IsMainThread());
    runtime.Frame();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// Replays and seeded runs depend on this exact sequence on every platform: a change to the
// generator shows here first. The integers and the plain floats are exact; the points go through
// sin and cos, which may differ in the last bit between maths libraries.
TEST(RandomTest, AFixedSeedGivesThePinnedSequence) {
    Random random(20261223);
    const uint32_t uints[] = {1572411829u, 3560054437u, 3287852581u,
                              621087178u,  1412729824u, 161229264u};
    for (uint32_t expected : uints) {
        EXPECT_EQ(random.NextUInt(), expected);
    }
    const int ints[] = {10, 2, 4, 15, 6, 10};
    for (int expected : ints) {
        EXPECT_EQ(random.Range(-5, 17), expected);
    }
    const float values[] = {0.042058669f, 0.366660714f, 0.150072753f,
                            0.148773029f, 0.519774616f, 0.823201716f};
    for (float expected : values) {
        EXPECT_EQ(random.Value(), expected);
    }
    const float ranged[] = {2.73314285f,   -1.1188221f, 0.637112856f,
                            -0.181752443f, 3.27173281f, 3.34092903f};
    for (float expected : ranged) {
        EXPECT_EQ(random.Range(-2.5f, 4.0f), expected);
    }
    const Vec2 points[] = {{0.427053303f, -0.399267673f},
                           {0.692511261f, -0.604658842f},
                           {-0.522353292f, 0.378002167f},
                           {0.0575861596f, 0.517449439f}};
    for (Vec2 expected : points) {
        Vec2 p = random.InsideUnitCircle();
        EXPECT_NEAR(p.x, expected.x, 1e-6f);
        EXPECT_NEAR(p.y, expected.y, 1e-6f);
    }
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(a.NextUInt(), b.NextUInt());
    }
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
