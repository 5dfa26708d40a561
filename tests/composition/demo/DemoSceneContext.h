#pragma once

#include "src/composition/InjectContext.h"

namespace Demo {

// The context of the Bootstrap scene: binds the scene's score board.
class DemoSceneContext : public Rollshot::Composition::InjectContext {
protected:
    void OnInjectStart() override;
};

}  // namespace Demo
