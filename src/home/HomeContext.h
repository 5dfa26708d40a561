#pragma once

#include "src/composition/InjectContext.h"

namespace Rollshot::Home {

// The home scene's context: injects and binds the home manager on its own object, then makes
// and binds the scene's screen frame.
class HomeContext : public Rollshot::Composition::InjectContext {
protected:
    void OnInjectStart() override;
};

}  // namespace Rollshot::Home
