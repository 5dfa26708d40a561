#pragma once

#include "src/composition/InjectContext.h"

namespace Rollshot::Sandbox {

// The project context the sandbox runs under (the "ProjectContext" resource) until the game's
// own arrives: binds the run-long routine runner, which the scenes' services wait on.
class SandboxProjectContext : public Rollshot::Composition::InjectContext {
protected:
    void OnInjectStart() override;
};

}  // namespace Rollshot::Sandbox
