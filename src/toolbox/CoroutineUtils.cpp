/*
 * Coroutine bodies behind the header's delay templates: each one suspends on an engine awaitable
 * as needed, then calls its callback once, while Start hands the routine to the owner component.
 */
#include "src/toolbox/CoroutineUtils.h"

namespace Rollshot::Toolbox {

void CoroutineUtils::Start(Engine::Component& owner, Engine::Routine routine) {
    owner.StartRoutine(std::move(routine));
}

// Both functions are taken by value so the coroutine frame owns them; references could dangle once
// the routine suspends.
Engine::Routine CoroutineUtils::InternalWaitUntil(std::function<bool()> predicate,
                                                  std::function<void()> callback) {
    co_await Engine::WaitUntil{std::move(predicate)};
    callback();
}

Engine::Routine CoroutineUtils::InternalWaitForFrames(int frameCount,
                                                      std::function<void()> callback) {
    for (;;) {
        // Counts down before testing: 2 becomes 1, waits, 0, waits, -1, calls back; 0 never
        // suspends.
        --frameCount;
        if (frameCount < 0) {
            callback();
            co_return;
        }
        co_await Engine::EndOfFrame{};
    }
}

Engine::Routine CoroutineUtils::InternalWaitForTime(float seconds, std::function<void()> callback) {
    co_await Engine::WaitForSeconds{seconds};
    callback();
}

Engine::Routine CoroutineUtils::InternalWaitForRealSeconds(float seconds,
                                                           std::function<void()> callback) {
    co_await Engine::WaitForRealSeconds{seconds};
    callback();
}

}  // namespace Rollshot::Toolbox
