#pragma once

#include "engine/core/Component.h"
#include "src/composition/IUnbind.h"

namespace Demo {

// Stands in for the scene camera; an AutoBinder binds it under the id "MainCamera".
class DemoCamera : public Engine::Component, public Rollshot::Composition::IUnbind {
public:
    void Start() override;
    void OnUnbind() override;
};

}  // namespace Demo
