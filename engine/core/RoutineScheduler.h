#pragma once

#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace Engine {

// Resumes routines whose wait is over, at the routine steps of the frame.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineState* state);
    void StopAll(Component& owner);

    // The routines step: next-frame, timed and predicate waits.
    void ResumeDue();
    // The end-of-frame step.
    void ResumeEndOfFrame();

    size_t RunningCount() const { return _states.size(); }

    // Used by the awaiters.
    RoutineState* StartNested(RoutineState& parent, Routine::Handle child);
    void Wait(RoutineState& state, RoutineWait wait, double target = 0);
    void Resume(RoutineState& state);

private:
    void Finish(RoutineState& state);
    void Collect();

    std::vector<std::shared_ptr<RoutineState>> _states;
    bool _collect = false;
};

}  // namespace Engine
