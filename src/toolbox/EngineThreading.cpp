#include "src/toolbox/EngineThreading.h"

#include <atomic>
#include <mutex>

#include "engine/core/Runtime.h"

namespace Rollshot::Toolbox {
namespace {

thread_local bool t_isMainThread = false;
std::atomic<bool> s_isPlaying{false};

// The engine that main-thread work goes to. Cleared by the engine's own teardown (the guard is
// one of its services), under the same lock as posting, so no thread posts to a dead engine.
struct Dispatch {
    std::mutex mutex;
    Engine::Runtime* runtime = nullptr;
};
Dispatch& TheDispatch() {
    static Dispatch dispatch;
    return dispatch;
}

struct DispatchGuard {
    Engine::Runtime* runtime;
    explicit DispatchGuard(Engine::Runtime* r) : runtime(r) {}
    ~DispatchGuard() {
        Dispatch& d = TheDispatch();
        std::lock_guard lock(d.mutex);
        if (d.runtime == runtime) {
            d.runtime = nullptr;
            s_isPlaying = false;
        }
    }
};

}  // namespace

bool EngineThreading::IsMainThread() {
    return t_isMainThread;
}

bool EngineThreading::IsPlaying() {
    return s_isPlaying;
}

void EngineThreading::Touch(Engine::Runtime& runtime) {
    t_isMainThread = true;
    Dispatch& d = TheDispatch();
    {
        std::lock_guard lock(d.mutex);
        d.runtime = &runtime;
        s_isPlaying = true;
    }
    runtime.SetService(std::make_shared<DispatchGuard>(&runtime));
}

bool EngineThreading::Post(std::function<void()> work) {
    Dispatch& d = TheDispatch();
    std::lock_guard lock(d.mutex);
    if (!d.runtime) {
        return false;
    }
    d.runtime->Post(std::move(work));
    return true;
}

}  // namespace Rollshot::Toolbox
