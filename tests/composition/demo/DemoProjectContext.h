#pragma once

#include "src/composition/InjectContext.h"

namespace Demo {

// The project context of the demo: binds the run-long services (the routine runner and a clock).
class DemoProjectContext : public Rollshot::Composition::InjectContext {
protected:
    void OnInjectStart() override;
};

}  // namespace Demo
