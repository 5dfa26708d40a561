#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/BlockPool.h"

namespace Engine {

class Component;
class RoutineScheduler;
struct RoutineState;

// A timed routine: a coroutine that runs on the main thread, owned by the component that started
// it. Write one as a function returning Routine that uses co_await on the waits below.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
        // Frames come from a pool: a component that starts the same routine again and again
        // (a hit cooldown) allocates nothing once warm.
        static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            BlockPool::Free(frame, size);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over (to the scheduler).
    Handle Release() {
        Handle h = _handle;
        _handle = nullptr;
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(_handle); }

    // `co_await Child()` runs the child routine (owned by the same component) to its end.
    struct NestedAwaiter {
        Handle child;
        RoutineState* childState = nullptr;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter{Release()}; }

private:
    Handle _handle;
};

// Refers to a started routine; tells whether it still runs.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : _state(std::move(state)) {}
    bool IsRunning() const;
    std::weak_ptr<RoutineState> State() const { return _state; }

    // `co_await handle` waits until that routine has ended.
    struct Awaiter {
        std::weak_ptr<RoutineState> target;
        bool await_ready() const noexcept;
        void await_suspend(Routine::Handle waiter);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{_state}; }

private:
    std::weak_ptr<RoutineState> _state;
};

// Waits.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// Seconds of game time: scaled by the time scale, frozen while it is 0.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// Seconds of real time, whatever the time scale.
struct WaitForRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// Tested once per frame, from the frame after the wait began.
//
// GCC 12 runs the destructors of some temporaries made inside a co_await expression twice: the
// members of a brace-initialised aggregate awaiter, and a callable materialised to bind a
// reference. So this is no aggregate (its function, on the heap when the callable outgrows
// std::function's own buffer, as most do on 32-bit targets, was freed twice), and a callable
// handed over as a temporary must have nothing to destroy: one that captures by value something
// with a destructor is made before the co_await, in a named variable.
struct WaitUntil {
    template <class F>
    explicit WaitUntil(F&& test) : predicate(std::forward<F>(test)) {
        using Callable = std::remove_cvref_t<F>;
        static_assert(std::is_lvalue_reference_v<F> ||
                          std::is_same_v<Callable, std::function<bool()>> ||
                          std::is_trivially_destructible_v<Callable>,
                      "a temporary callable with captures to destroy would be destroyed twice "
                      "here; name it first");
    }
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

enum class RoutineWait { None, NextFrame, EndOfFrame, ScaledTime, RealTime, Until, Other };

struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;
    RoutineScheduler* scheduler = nullptr;
    RoutineWait wait = RoutineWait::None;
    double target = 0;  // time to resume for timed waits
    int frame = 0;      // frame in which the wait began
    std::function<bool()> predicate;
    RoutineState* awaiting = nullptr;    // the routine this one waits for
    bool awaitingNested = false;         // ... started by co_await, so it stops with this one
    std::vector<RoutineState*> waiters;  // routines that wait for this one to end
    bool running = false;
    bool stopRequested = false;
    bool done = false;
};

}  // namespace Engine
