#pragma once

#include "engine/core/Event.h"

namespace Demo {

// A project-level service: counts frames through the toolbox's per-frame hook.
class DemoClock {
public:
    DemoClock();
    int Frames() const { return _frames; }

private:
    int _frames = 0;
    Engine::Subscription _update;
};

}  // namespace Demo
