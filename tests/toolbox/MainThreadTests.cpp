#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

#include "engine/core/Runtime.h"
#include "src/toolbox/EngineThreading.h"
#include "src/toolbox/Startup.h"

using namespace Engine;
using Rollshot::Toolbox::EngineThreading;
using Rollshot::Toolbox::MainThreadTaskError;
using Rollshot::Toolbox::Task;

namespace {

// The inner exception's message of a faulted task.
std::string InnerMessage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const MainThreadTaskError& e) {
        try {
            std::rethrow_exception(e.InnerException());
        } catch (const std::exception& inner) {
            return inner.what();
        }
    } catch (...) {
    }
    return "";
}

class MainThreadTest : public ::testing::Test {
protected:
    MainThreadTest() { Rollshot::Toolbox::Startup::Install(runtime); }

    // Steps frames until `done` or a generous limit; the other thread needs real time to post.
    template <typename Done>
    int FramesUntil(Done done) {
        for (int frames = 0; frames < 5000; ++frames) {
            if (done()) {
                return frames;
            }
            runtime.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return -1;
    }

    Runtime runtime;
};

TEST_F(MainThreadTest, OnTheMainThreadTheActionRunsAtOnce) {
    EXPECT_TRUE(EngineThreading::IsMainThread());
    EXPECT_TRUE(EngineThreading::IsPlaying());
    bool ran = false;
    Task<> task = EngineThreading::ExecuteOnMainThread([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(task.IsCompletedSuccessfully());

    Task<int> value = EngineThreading::ExecuteOnMainThread([] { return 42; });
    ASSERT_TRUE(value.IsCompleted());
    EXPECT_EQ(value.Result(), 42);
}

TEST_F(MainThreadTest, OnTheMainThreadAFailureFaultsTheTaskInsteadOfThrowing) {
    Task<int> task = EngineThreading::ExecuteOnMainThread(
        []() -> int { throw std::logic_error("no such hero"); });
    ASSERT_TRUE(task.IsFaulted());
    try {
        task.Result();
        FAIL() << "Result() of a faulted task must throw";
    } catch (const MainThreadTaskError& e) {
        EXPECT_STREQ(e.what(),
                     "Failed to execute task on main thread (see inner exception for details)");
    }
    EXPECT_EQ(InnerMessage(task.Exception()), "no such hero");
}

TEST_F(MainThreadTest, FromAnotherThreadTheActionRunsOnTheMainThreadInALaterFrame) {
    const auto mainId = std::this_thread::get_id();
    std::optional<Task<int>> task;
    std::thread::id ranOn;
    bool workerSawMainThread = true;
    int frameRunIn = -1;
    std::thread worker([&] {
        workerSawMainThread = EngineThreading::IsMainThread();
        task = EngineThreading::ExecuteOnMainThread([&] {
            ranOn = std::this_thread::get_id();
            frameRunIn = runtime.TimeData().frameCount;
            return 7;
        });
    });
    worker.join();
    EXPECT_FALSE(workerSawMainThread);
    ASSERT_TRUE(task.has_value());
    EXPECT_FALSE(task->IsCompleted()) << "nothing runs before the main thread's next frame";
    runtime.Frame();
    ASSERT_TRUE(task->IsCompleted());
    EXPECT_EQ(task->Result(), 7);
    EXPECT_EQ(ranOn, mainId);
    EXPECT_EQ(frameRunIn, 1);
}

TEST_F(MainThreadTest, AWorkerCanWaitForTheResultWhileFramesRun) {
    std::atomic<bool> done{false};
    int result = 0;
    std::thread worker([&] {
        result = EngineThreading::ExecuteOnMainThread([] { return 5; }).Result();
        done = true;
    });
    EXPECT_GE(FramesUntil([&] { return done.load(); }), 0);
    worker.join();
    EXPECT_EQ(result, 5);
}

TEST_F(MainThreadTest, FromAnotherThreadAFailureFaultsTheTask) {
    std::optional<Task<>> task;
    std::thread worker([&] {
        task = EngineThreading::ExecuteOnMainThread([] { throw std::runtime_error("disk full"); });
    });
    worker.join();
    runtime.Frame();
    ASSERT_TRUE(task->IsFaulted());
    EXPECT_EQ(InnerMessage(task->Exception()), "disk full");
}

TEST(MainThreadShutdown, WorkLeftWhenTheEngineStopsFaultsInsteadOfHanging) {
    std::optional<Task<>> task;
    {
        Runtime runtime;
        Rollshot::Toolbox::Startup::Install(runtime);
        std::thread worker([&] { task = EngineThreading::ExecuteOnMainThread([] {}); });
        worker.join();
    }
    ASSERT_TRUE(task->WaitFor(std::chrono::seconds(5)));
    EXPECT_TRUE(task->IsFaulted());
    EXPECT_EQ(InnerMessage(task->Exception()), "the main thread stopped before running the task");
    EXPECT_FALSE(EngineThreading::IsPlaying());

    // With no engine at all, a worker gets a faulted task at once.
    std::optional<Task<>> late;
    std::thread worker([&] { late = EngineThreading::ExecuteOnMainThread([] {}); });
    worker.join();
    EXPECT_TRUE(late->IsFaulted());
}

}  // namespace
