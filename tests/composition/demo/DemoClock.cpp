#include "tests/composition/demo/DemoClock.h"

#include "src/toolbox/Lifecycle.h"

namespace Demo {

DemoClock::DemoClock() {
    _update = Rollshot::Toolbox::Lifecycle::OnUpdate.Subscribe([this] { ++_frames; });
}

}  // namespace Demo
