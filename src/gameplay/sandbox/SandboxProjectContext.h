#pragma once

#include "src/composition/InjectContext.h"

namespace Rollshot::Sandbox {

// A project context with only the run-long routine runner, which the scenes' services wait on:
// what the sandbox's and the stage's tests and benchmarks run under, without the saves or the
// backend of the game's own project context.
class SandboxProjectContext : public Rollshot::Composition::InjectContext {
protected:
    void OnInjectStart() override;
};

}  // namespace Rollshot::Sandbox
