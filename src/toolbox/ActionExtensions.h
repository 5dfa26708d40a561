#pragma once

#include "engine/core/Log.h"
#include "src/toolbox/AtomicEvent.h"

namespace Rollshot::Toolbox {

class ActionExtensions {
public:
    // Calls every subscriber of `action` as it is now; a failing subscriber is logged as an
    // exception and the next one still runs. Nothing reaches the caller.
    template <typename... Args>
    static void SafeInvoke(const AtomicEvent<Args...>& action, Args... args) {
        action.RaiseEach([] { Engine::Log::CurrentException(); }, args...);
    }

    // The same over a list of callbacks taken out of an event (one-shot lists).
    template <typename Slots>
    static void SafeInvokeInternal(const Slots& slots) {
        for (const auto& slot : slots) {
            try {
                slot.callback();
            } catch (...) {
                Engine::Log::CurrentException();
            }
        }
    }
};

}  // namespace Rollshot::Toolbox
