/*
 * Runs three of its own steps in the engine's frame loop, each raising one static event.
 * ModifyPlayerLoop empties the events, adds the steps to a copy of the step tree and sets that
 * copy as the loop's root; from then on the loop drives the Process functions.
 */
#include "src/toolbox/Lifecycle.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "src/toolbox/ActionExtensions.h"
#include "src/toolbox/PlayerLoopExtensions.h"

namespace Rollshot::Toolbox {

void Lifecycle::SecondPassed::Process() {
    auto now = static_cast<int64_t>(Engine::Time::RealtimeSinceStartup());
    // The cast drops the fraction: 12.9 gives 12 and 13.02 gives 13, so the event fires once. A
    // frame that jumps from 13 to 16 also fires once, not three times.
    if (now != _lastTime && OnSecondPassed.HasSubscribers()) {
        ActionExtensions::SafeInvoke(OnSecondPassed);
    }
    // Stored even without subscribers, so one that joins mid-second waits for the next change.
    _lastTime = now;
}

void Lifecycle::Update::Process() {
    if (OnUpdate.HasSubscribers()) {
        ActionExtensions::SafeInvoke(OnUpdate);
    }
}

void Lifecycle::DelayedFrame::Process() {
    // Callbacks added while these run land in the fresh list: they run on the following frame.
    OnNextFrame.TakeAll([](const auto& slots) { ActionExtensions::SafeInvokeInternal(slots); });
    OnSecondPassed.Reclaim();
    OnUpdate.Reclaim();
}

void Lifecycle::ModifyPlayerLoop(Engine::Runtime& runtime) {
    // A fresh start: nothing left over from an engine that ran before in this process.
    SecondPassed::_lastTime = 0;
    OnSecondPassed.Clear();
    OnUpdate.Clear();
    OnNextFrame.Clear();

    Engine::FrameStep root = runtime.Loop().Root();
    PlayerLoopExtensions::InsertAfter(root, Engine::FrameLoop::TimeUpdate,
                                      Engine::FrameStep{SecondPassed::Type, &SecondPassed::Process},
                                      false, false);
    PlayerLoopExtensions::InsertAfter(root, Engine::FrameLoop::ComponentUpdate,
                                      Engine::FrameStep{Update::Type, &Update::Process}, false,
                                      false);
    PlayerLoopExtensions::InsertAfter(root, Engine::FrameLoop::PreUpdate,
                                      Engine::FrameStep{DelayedFrame::Type, &DelayedFrame::Process},
                                      false, false);
    // The inserts above changed only the local copy; they take effect here.
    runtime.Loop().SetRoot(std::move(root));
}

}  // namespace Rollshot::Toolbox
