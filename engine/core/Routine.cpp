#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Engine {

// ---- Routine ---------------------------------------------------------------------------------

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Exception("unknown exception in a routine");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) {
            _handle.destroy();
        }
        _handle = other._handle;
        other._handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) {
        _handle.destroy();
    }
}

bool Routine::NestedAwaiter::await_suspend(Handle parent) {
    RoutineState* parentState = parent.promise().state;
    childState = parentState->scheduler->StartNested(*parentState, child);
    return childState != nullptr;  // null: the child already ended, go on at once
}

bool RoutineHandle::IsRunning() const {
    auto s = _state.lock();
    return s && !s->done;
}

bool RoutineHandle::Awaiter::await_ready() const noexcept {
    auto s = target.lock();
    return !s || s->done;
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle waiter) {
    RoutineState* state = waiter.promise().state;
    RoutineState* awaited = target.lock().get();
    state->scheduler->Wait(*state, RoutineWait::Other);
    state->awaiting = awaited;
    state->awaitingNested = false;
    awaited->waiters.push_back(state);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().state->scheduler->Wait(*h.promise().state, RoutineWait::NextFrame);
}
void EndOfFrame::await_suspend(Routine::Handle h) const {
    h.promise().state->scheduler->Wait(*h.promise().state, RoutineWait::EndOfFrame);
}
void WaitForSeconds::await_suspend(Routine::Handle h) const {
    h.promise().state->scheduler->Wait(*h.promise().state, RoutineWait::ScaledTime,
                                       Time::GameTime() + seconds);
}
void WaitForRealSeconds::await_suspend(Routine::Handle h) const {
    h.promise().state->scheduler->Wait(*h.promise().state, RoutineWait::RealTime,
                                       Time::RealtimeSinceStartup() + seconds);
}
void WaitUntil::await_suspend(Routine::Handle h) const {
    RoutineState& state = *h.promise().state;
    state.predicate = predicate;
    state.scheduler->Wait(state, RoutineWait::Until);
}

// ---- RoutineScheduler ------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : _states) {
        if (s->handle) {
            s->handle.destroy();
            s->handle = nullptr;
        }
        s->done = true;
    }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) {
        return {};
    }
    auto state = std::allocate_shared<RoutineState>(BlockPoolAllocator<RoutineState>());
    state->handle = h;
    state->owner = &owner;
    state->scheduler = this;
    h.promise().state = state.get();
    _states.push_back(state);
    RoutineHandle handle(state);
    Resume(*state);
    return handle;
}

RoutineState* RoutineScheduler::StartNested(RoutineState& parent, Routine::Handle child) {
    auto state = std::allocate_shared<RoutineState>(BlockPoolAllocator<RoutineState>());
    state->handle = child;
    state->owner = parent.owner;
    state->scheduler = this;
    child.promise().state = state.get();
    _states.push_back(state);
    RoutineState* raw = state.get();
    parent.wait = RoutineWait::Other;
    parent.awaiting = raw;
    parent.awaitingNested = true;
    raw->waiters.push_back(&parent);
    Resume(*raw);
    if (raw->done && !parent.stopRequested) {
        // Ended without waiting: the parent goes on inside its own resume.
        parent.awaiting = nullptr;
        std::erase(raw->waiters, &parent);
        parent.wait = RoutineWait::None;
        return nullptr;
    }
    return raw;
}

void RoutineScheduler::Wait(RoutineState& state, RoutineWait wait, double target) {
    state.wait = wait;
    state.target = target;
    state.frame = Time::FrameCount();
}

void RoutineScheduler::Resume(RoutineState& state) {
    if (state.done || !state.handle) {
        return;
    }
    if (state.stopRequested) {
        Finish(state);
        return;
    }
    state.wait = RoutineWait::None;
    state.predicate = nullptr;
    state.running = true;
    state.handle.resume();
    state.running = false;
    if (state.handle.done() || state.stopRequested) {
        Finish(state);
    }
}

void RoutineScheduler::Finish(RoutineState& state) {
    if (state.done) {
        return;
    }
    state.done = true;
    if (RoutineState* awaited = state.awaiting) {
        state.awaiting = nullptr;
        std::erase(awaited->waiters, &state);
        if (state.awaitingNested) {
            Stop(awaited);
        }
    }
    if (state.handle) {
        state.handle.destroy();
        state.handle = nullptr;
    }
    _collect = true;
    std::vector<RoutineState*> waiters;
    waiters.swap(state.waiters);
    for (RoutineState* waiter : waiters) {
        waiter->awaiting = nullptr;
        if (!waiter->running) {
            Resume(*waiter);
        }
    }
}

void RoutineScheduler::Stop(RoutineState* state) {
    if (!state || state->done) {
        return;
    }
    if (state->running) {
        // A routine that stops itself (or its owner) ends once it next suspends.
        state->stopRequested = true;
        return;
    }
    // Waiters that nest this routine are being stopped too; other waiters go on.
    Finish(*state);
}

void RoutineScheduler::StopAll(Component& owner) {
    for (size_t i = 0; i < _states.size(); ++i) {
        RoutineState* s = _states[i].get();
        if (s->owner == &owner && !s->done) {
            // Routines of the same owner that wait for this one are stopped too, not resumed.
            for (RoutineState* w : s->waiters) {
                if (w->owner == &owner) {
                    w->stopRequested = true;
                }
            }
            Stop(s);
        }
    }
}

void RoutineScheduler::ResumeDue() {
    int frame = Time::FrameCount();
    double gameTime = Time::GameTime();
    double realTime = Time::RealtimeSinceStartup();
    size_t count = _states.size();
    for (size_t i = 0; i < count && i < _states.size(); ++i) {
        RoutineState* s = _states[i].get();
        if (s->done || s->frame >= frame) {
            continue;
        }
        bool due = false;
        switch (s->wait) {
            case RoutineWait::NextFrame:
                due = true;
                break;
            case RoutineWait::ScaledTime:
                due = gameTime >= s->target;
                break;
            case RoutineWait::RealTime:
                due = realTime >= s->target;
                break;
            case RoutineWait::Until:
                try {
                    due = s->predicate && s->predicate();
                } catch (const std::exception& e) {
                    Log::Exception(e);
                    Stop(s);
                }
                break;
            default:
                break;
        }
        if (due) {
            Resume(*s);
        }
    }
    Collect();
}

void RoutineScheduler::ResumeEndOfFrame() {
    size_t count = _states.size();
    for (size_t i = 0; i < count && i < _states.size(); ++i) {
        RoutineState* s = _states[i].get();
        if (!s->done && s->wait == RoutineWait::EndOfFrame) {
            Resume(*s);
        }
    }
    Collect();
}

void RoutineScheduler::Collect() {
    if (_collect) {
        std::erase_if(_states, [](const auto& s) { return s->done; });
        _collect = false;
    }
}

}  // namespace Engine
