#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

namespace Rollshot::Toolbox {

// The error of a task that failed on the main thread; the failure itself is the nested
// exception (std::rethrow_if_nested, InnerException()).
class MainThreadTaskError : public std::runtime_error, public std::nested_exception {
public:
    static constexpr const char* Message =
        "Failed to execute task on main thread (see inner exception for details)";

    // Captures the exception being handled as the inner one: construct it inside a catch block.
    MainThreadTaskError() : std::runtime_error(Message) {}

    std::exception_ptr InnerException() const { return nested_ptr(); }
};

namespace Detail {

template <typename T>
using TaskValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <typename T>
class TaskState {
public:
    bool Done() const {
        std::lock_guard lock(_mutex);
        return _done;
    }
    bool Faulted() const {
        std::lock_guard lock(_mutex);
        return _done && _error;
    }
    std::exception_ptr Error() const {
        std::lock_guard lock(_mutex);
        return _error;
    }
    void Wait() const {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [&] { return _done; });
    }
    template <typename Rep, typename Period>
    bool WaitFor(std::chrono::duration<Rep, Period> timeout) const {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, timeout, [&] { return _done; });
    }
    TaskValue<T> Get() const {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [&] { return _done; });
        if (_error) {
            std::rethrow_exception(_error);
        }
        return *_value;
    }

    // The first completion wins; later ones change nothing.
    bool Complete(TaskValue<T> value) {
        {
            std::lock_guard lock(_mutex);
            if (_done) {
                return false;
            }
            _value.emplace(std::move(value));
            _done = true;
        }
        _changed.notify_all();
        return true;
    }
    bool Fault(std::exception_ptr error) {
        {
            std::lock_guard lock(_mutex);
            if (_done) {
                return false;
            }
            _error = std::move(error);
            _done = true;
        }
        _changed.notify_all();
        return true;
    }

private:
    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    bool _done = false;
    std::optional<TaskValue<T>> _value;
    std::exception_ptr _error;
};

}  // namespace Detail

// Work that completes, maybe on another thread: completed (with a result) or faulted (with an
// exception). Copies share the same state. Never Wait on the main thread for work that the main
// thread itself has still to run.
template <typename T = void>
class Task {
public:
    using State = Detail::TaskState<T>;

    explicit Task(std::shared_ptr<State> state) : _state(std::move(state)) {}

    static Task FromException(std::exception_ptr error) {
        auto state = std::make_shared<State>();
        state->Fault(std::move(error));
        return Task(std::move(state));
    }
    static Task Completed() requires std::is_void_v<T> {
        auto state = std::make_shared<State>();
        state->Complete({});
        return Task(std::move(state));
    }
    template <typename U>
    requires(!std::is_void_v<T>) static Task FromResult(U&& value) {
        auto state = std::make_shared<State>();
        state->Complete(std::forward<U>(value));
        return Task(std::move(state));
    }

    // Completed either way.
    bool IsCompleted() const { return _state->Done(); }
    bool IsFaulted() const { return _state->Faulted(); }
    bool IsCompletedSuccessfully() const { return IsCompleted() && !IsFaulted(); }
    // The error of a faulted task, else null.
    std::exception_ptr Exception() const { return _state->Error(); }

    void Wait() const { _state->Wait(); }
    template <typename Rep, typename Period>
    bool WaitFor(std::chrono::duration<Rep, Period> timeout) const {
        return _state->WaitFor(timeout);
    }
    // Waits; rethrows the error of a faulted task.
    T Result() const {
        if constexpr (std::is_void_v<T>) {
            _state->Get();
        } else {
            return _state->Get();
        }
    }

private:
    std::shared_ptr<State> _state;
};

}  // namespace Rollshot::Toolbox
