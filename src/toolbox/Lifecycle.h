#pragma once

#include <cstdint>

#include "src/toolbox/AtomicEvent.h"

namespace Engine {
class Runtime;
}

namespace Rollshot::Toolbox {

class Startup;

// Frame callbacks for plain objects (not components), driven by three steps of our own in the
// engine's frame loop. Subscribing works from any thread; the callbacks run on the main thread.
class Lifecycle {
public:
    // Once on the first frame of every new whole second of real time.
    static inline AtomicEvent<> OnSecondPassed;
    // Every frame, right after the components' Update.
    static inline AtomicEvent<> OnUpdate;
    // Once, on the next frame, just before the components' Update. Main thread only.
    static inline AtomicEvent<> OnNextFrame;

    // The inserted steps; Type is the step's identity in the frame loop.
    struct SecondPassed {
        static constexpr const char* Type = "Lifecycle.SecondPassed";
        static void Process();

    private:
        friend class Lifecycle;
        static inline int64_t _lastTime = 0;
    };
    struct Update {
        static constexpr const char* Type = "Lifecycle.Update";
        static void Process();
    };
    struct DelayedFrame {
        static constexpr const char* Type = "Lifecycle.DelayedFrame";
        static void Process();
    };

private:
    friend class Startup;
    // The start-up hook: inserts the three steps into `runtime`'s frame loop.
    static void ModifyPlayerLoop(Engine::Runtime& runtime);
};

}  // namespace Rollshot::Toolbox
