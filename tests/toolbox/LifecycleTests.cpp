#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "src/toolbox/Lifecycle.h"
#include "src/toolbox/PlayerLoopExtensions.h"
#include "src/toolbox/Startup.h"

using namespace Engine;
using Rollshot::Toolbox::Lifecycle;
using Rollshot::Toolbox::PlayerLoopExtensions;

namespace {

std::vector<std::string>* g_calls = nullptr;

class UpdateRecorder : public Component {
public:
    void Update() override { g_calls->push_back("component"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    explicit LifecycleTest(double frameDelta = 0)
        : runtime(std::make_unique<FixedStepPlatform>(frameDelta)) {
        Rollshot::Toolbox::Startup::Install(runtime);
        g_calls = &calls;
    }
    ~LifecycleTest() override { g_calls = nullptr; }

    std::vector<std::string> calls;
    Runtime runtime;
};

std::vector<std::string> StepTypes(const FrameStep& step) {
    std::vector<std::string> types;
    for (const auto& child : step.children) {
        types.push_back(child.type);
    }
    return types;
}

TEST_F(LifecycleTest, HooksAreInsertedWhereTheFrameNeedsThem) {
    const FrameStep& root = runtime.Loop().Root();
    EXPECT_EQ(StepTypes(root),
              (std::vector<std::string>{"TimeUpdate", Lifecycle::SecondPassed::Type, "FixedUpdate",
                                        "PreUpdate", Lifecycle::DelayedFrame::Type, "Update",
                                        "PreLateUpdate", "Render", "PostLateUpdate"}));
    const FrameStep* update = runtime.Loop().Find("Update");
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(StepTypes(*update),
              (std::vector<std::string>{"Input", "ComponentUpdate", Lifecycle::Update::Type,
                                        "Routines", "MainThreadTasks"}));

    // A second start-up adds nothing.
    Rollshot::Toolbox::Startup::Install(runtime);
    EXPECT_EQ(StepTypes(runtime.Loop().Root()).size(), 9u);
}

TEST_F(LifecycleTest, NextFrameRunsBeforeComponentsAndUpdateAfterThem) {
    runtime.CreateObject("A").AddComponent<UpdateRecorder>();
    auto update = Lifecycle::OnUpdate.Subscribe([&] { calls.push_back("update"); });
    Lifecycle::OnNextFrame.SubscribeForever([&] { calls.push_back("next"); });
    runtime.Frame();
    runtime.Frame();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"next", "component", "update", "component", "update"}));
}

TEST_F(LifecycleTest, NextFrameAddedDuringThePassRunsOnTheFollowingFrame) {
    int inner = 0;
    int outer = 0;
    Lifecycle::OnNextFrame.SubscribeForever([&] {
        ++outer;
        Lifecycle::OnNextFrame.SubscribeForever([&] { ++inner; });
    });
    runtime.Frame();
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 0);
    runtime.Frame();
    EXPECT_EQ(inner, 1);
    runtime.Frame();
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 1);
}

TEST_F(LifecycleTest, FailingSubscriberIsLoggedAndTheNextStillRuns) {
    LogCapture log;
    bool secondRan = false;
    auto first = Lifecycle::OnUpdate.Subscribe([] { throw std::runtime_error("boom"); });
    auto second = Lifecycle::OnUpdate.Subscribe([&] { secondRan = true; });
    runtime.Frame();
    EXPECT_TRUE(secondRan);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "boom"));
}

TEST_F(LifecycleTest, ASubscriberThrowingSomethingElseIsLoggedTheSameWay) {
    LogCapture log;
    int after = 0;
    auto first = Lifecycle::OnUpdate.Subscribe([] { throw 7; });
    auto second = Lifecycle::OnUpdate.Subscribe([&] { ++after; });
    auto once = Lifecycle::OnNextFrame.Subscribe([] { throw "once"; });
    auto onceAfter = Lifecycle::OnNextFrame.Subscribe([&] { ++after; });
    EXPECT_NO_THROW(runtime.Frame());
    EXPECT_EQ(after, 2);
    EXPECT_EQ(log.Messages(LogLevel::Exception),
              std::vector<std::string>(2, "an exception that is not a std::exception"));
}

TEST_F(LifecycleTest, UnsubscribedCallbacksStopRunning) {
    int count = 0;
    {
        auto sub = Lifecycle::OnUpdate.Subscribe([&] { ++count; });
        runtime.Frame();
    }
    runtime.Frame();
    EXPECT_EQ(count, 1);
}

// Frames of a quarter of a second: real time is exact in binary.
class SecondPassedTest : public LifecycleTest {
protected:
    SecondPassedTest() : LifecycleTest(0.25) {}
};

TEST_F(SecondPassedTest, RunsOnTheFramesWhereTheWholeSecondChanges) {
    std::vector<int> frames;
    auto sub = Lifecycle::OnSecondPassed.Subscribe([&] { frames.push_back(Time::FrameCount()); });
    runtime.RunFrames(12);
    EXPECT_EQ(frames, (std::vector<int>{4, 8, 12}));
}

TEST_F(SecondPassedTest, IgnoresTimeScale) {
    std::vector<int> frames;
    auto sub = Lifecycle::OnSecondPassed.Subscribe([&] { frames.push_back(Time::FrameCount()); });
    Time::SetTimeScale(0);
    runtime.RunFrames(8);
    EXPECT_EQ(frames, (std::vector<int>{4, 8}));
}

TEST(SecondPassedLongFrames, AFrameSpanningSecondsRunsItOnce) {
    Runtime runtime(std::make_unique<FixedStepPlatform>(2.5));
    Rollshot::Toolbox::Startup::Install(runtime);
    int count = 0;
    auto sub = Lifecycle::OnSecondPassed.Subscribe([&] { ++count; });
    runtime.RunFrames(3);  // 2.5, 5.0, 7.5 s
    EXPECT_EQ(count, 3);
}

TEST_F(LifecycleTest, SubscribingFromOtherThreadsWhileFramesRun) {
    constexpr int kThreads = 4;
    constexpr int kKept = 25;
    std::atomic<int> calls{0};
    std::atomic<bool> go{false};
    std::vector<uint64_t> kept[kThreads];
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go) {
            }
            for (int i = 0; i < kKept; ++i) {
                kept[t].push_back(Lifecycle::OnUpdate.SubscribeForever([&] { ++calls; }));
                // Churn: a subscription that goes at once.
                auto churn = Lifecycle::OnUpdate.Subscribe([&] { ++calls; });
            }
        });
    }
    go = true;
    for (int i = 0; i < 200; ++i) {
        runtime.Frame();
    }
    for (auto& thread : threads) {
        thread.join();
    }
    calls = 0;
    runtime.Frame();
    EXPECT_EQ(calls.load(), kThreads * kKept);
    EXPECT_EQ(Lifecycle::OnUpdate.SubscriberCount(), kThreads * kKept);
    for (auto& ids : kept) {
        for (uint64_t id : ids) {
            Lifecycle::OnUpdate.Unsubscribe(id);
        }
    }
    EXPECT_FALSE(Lifecycle::OnUpdate.HasSubscribers());
}

// ---- InsertAfter -----------------------------------------------------------------------------

FrameStep Tree() {
    FrameStep root;
    root.children.push_back(FrameStep{"A", nullptr, {FrameStep{"A1"}, FrameStep{"A2"}}});
    root.children.push_back(FrameStep{"B", nullptr, {FrameStep{"B1"}}});
    return root;
}

TEST(InsertAfter, InsertsAfterTheFirstMatchDepthFirst) {
    FrameStep root = Tree();
    EXPECT_TRUE(PlayerLoopExtensions::InsertAfter(root, "A1", FrameStep{"New"}, false, false));
    EXPECT_EQ(StepTypes(root.children[0]), (std::vector<std::string>{"A1", "New", "A2"}));
    EXPECT_TRUE(PlayerLoopExtensions::InsertAfter(root, "A", FrameStep{"Top"}, false, false));
    EXPECT_EQ(StepTypes(root), (std::vector<std::string>{"A", "Top", "B"}));
}

TEST(InsertAfter, MissingTargetChangesNothing) {
    FrameStep root = Tree();
    EXPECT_FALSE(PlayerLoopExtensions::InsertAfter(root, "Nope", FrameStep{"New"}, true, true));
    EXPECT_EQ(StepTypes(root), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(StepTypes(root.children[0]), (std::vector<std::string>{"A1", "A2"}));
    FrameStep leaf{"Leaf"};
    EXPECT_FALSE(PlayerLoopExtensions::InsertAfter(leaf, "Leaf", FrameStep{"New"}, true, false));
}

TEST(InsertAfter, DuplicatesAreRefusedUnlessAllowed) {
    FrameStep root = Tree();
    EXPECT_TRUE(PlayerLoopExtensions::InsertAfter(root, "B1", FrameStep{"New"}, false, false));
    EXPECT_FALSE(PlayerLoopExtensions::InsertAfter(root, "B1", FrameStep{"New"}, false, false));
    EXPECT_EQ(StepTypes(root.children[1]), (std::vector<std::string>{"B1", "New"}));
    EXPECT_TRUE(PlayerLoopExtensions::InsertAfter(root, "B1", FrameStep{"New"}, true, false));
    EXPECT_EQ(StepTypes(root.children[1]), (std::vector<std::string>{"B1", "New", "New"}));
}

TEST(InsertAfter, LogsWhereItInserted) {
    LogCapture log;
    FrameStep root = Tree();
    PlayerLoopExtensions::InsertAfter(root, "B", FrameStep{"Top"}, false, true);
    PlayerLoopExtensions::InsertAfter(root, "A2", FrameStep{"Inner"}, false, true);
    PlayerLoopExtensions::InsertAfter(root, "A2", FrameStep{"Quiet"}, false, false);
    EXPECT_EQ(log.Messages(LogLevel::Info),
              (std::vector<std::string>{
                  "[Teskor.Toolbox] Injecting 'Top' subsystem after 'B' in Root System List",
                  "[Teskor.Toolbox] Injecting 'Inner' subsystem after 'A2' in 'A'"}));
}

}  // namespace
