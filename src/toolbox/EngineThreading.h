#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "src/toolbox/Task.h"

namespace Engine {
class Runtime;
}

namespace Rollshot::Toolbox {

class Startup;

// Which thread is the main one, and a way for any thread to run work there.
class EngineThreading {
public:
    // True only on the thread that started the engine (per thread).
    static bool IsMainThread();
    // True once the start-up hook ran, until the engine it was installed in stops.
    static bool IsPlaying();

    // Runs `action` on the main thread. From the main thread it runs at once and the task comes
    // back completed, or faulted with MainThreadTaskError (nothing is thrown). From another
    // thread it runs during a later frame and the task completes (or faults the same way) then;
    // if the engine stops first, the task faults.
    template <typename F>
    static auto ExecuteOnMainThread(F action) -> Task<std::invoke_result_t<F&>> {
        using R = std::invoke_result_t<F&>;
        auto state = std::make_shared<Detail::TaskState<R>>();
        if (IsMainThread()) {
            Run(action, *state);
        } else {
            auto work = std::make_shared<PendingWork<F, R>>(std::move(action), state);
            if (!Post([work] { work->RunOnce(); })) {
                work->Abandon();
            }
        }
        return Task<R>(std::move(state));
    }

private:
    friend class Startup;

    // The start-up hook: marks the calling thread as the main thread of `runtime`.
    static void Touch(Engine::Runtime& runtime);
    // Hands `work` to the running engine's main thread; false when there is none.
    static bool Post(std::function<void()> work);
    // Faults `state` with MainThreadTaskError around the exception being handled.
    template <typename R>
    static void FaultWithCurrent(Detail::TaskState<R>& state) {
        try {
            throw MainThreadTaskError();
        } catch (...) {
            state.Fault(std::current_exception());
        }
    }

    template <typename F, typename R>
    static void Run(F& action, Detail::TaskState<R>& state) {
        try {
            if constexpr (std::is_void_v<R>) {
                action();
                state.Complete({});
            } else {
                state.Complete(action());
            }
        } catch (...) {
            FaultWithCurrent(state);
        }
    }

    // Posted work; if the engine drops it unrun, the task faults instead of waiting forever.
    template <typename F, typename R>
    struct PendingWork {
        F action;
        std::shared_ptr<Detail::TaskState<R>> state;
        bool ran = false;

        PendingWork(F a, std::shared_ptr<Detail::TaskState<R>> s)
            : action(std::move(a)), state(std::move(s)) {}
        PendingWork(const PendingWork&) = delete;
        PendingWork& operator=(const PendingWork&) = delete;
        ~PendingWork() {
            if (!ran) {
                Abandon();
            }
        }
        void RunOnce() {
            if (!ran) {
                ran = true;
                Run(action, *state);
            }
        }
        void Abandon() {
            ran = true;
            try {
                throw std::runtime_error("the main thread stopped before running the task");
            } catch (...) {
                FaultWithCurrent(*state);
            }
        }
    };
};

}  // namespace Rollshot::Toolbox
