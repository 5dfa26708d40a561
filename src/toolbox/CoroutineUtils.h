#pragma once

#include <functional>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Rollshot::Toolbox {

// One-call delays: each starts a timed routine on `owner` that calls `callback` once its
// condition is met, and returns `owner`. If `owner` is deactivated or destroyed first, the
// callback never runs. Errors in callbacks go to the engine's log.
class CoroutineUtils {
public:
    // `predicate` is tested once per frame.
    template <typename C>
    static C& WaitUntil(C& owner, std::function<bool()> predicate, std::function<void()> callback) {
        Start(owner, InternalWaitUntil(std::move(predicate), std::move(callback)));
        return owner;
    }
    // 0 (or less): at once, inside this call; 1: at the end of this frame; n: at the end of the
    // (n-1)-th following frame.
    template <typename C>
    static C& WaitForFrames(C& owner, int frameCount, std::function<void()> callback) {
        Start(owner, InternalWaitForFrames(frameCount, std::move(callback)));
        return owner;
    }
    // Seconds of game time: scaled by the time scale, frozen while it is 0.
    template <typename C>
    static C& WaitForSeconds(C& owner, int seconds, std::function<void()> callback) {
        Start(owner, InternalWaitForTime(static_cast<float>(seconds), std::move(callback)));
        return owner;
    }
    // Seconds of real time, whatever the time scale (for screens that pause the game).
    template <typename C>
    static C& WaitForRealSeconds(C& owner, int seconds, std::function<void()> callback) {
        Start(owner, InternalWaitForRealSeconds(static_cast<float>(seconds), std::move(callback)));
        return owner;
    }

private:
    static void Start(Engine::Component& owner, Engine::Routine routine);
    static Engine::Routine InternalWaitUntil(std::function<bool()> predicate,
                                             std::function<void()> callback);
    static Engine::Routine InternalWaitForFrames(int frameCount, std::function<void()> callback);
    static Engine::Routine InternalWaitForTime(float seconds, std::function<void()> callback);
    static Engine::Routine InternalWaitForRealSeconds(float seconds,
                                                      std::function<void()> callback);
};

}  // namespace Rollshot::Toolbox
