#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Rollshot::Composition {

// Injects the listed components when its object is created. Their classes must be registered
// (RegisterInjectable). Authored: {"type": "AutoInjector", "injectedBehaviors": ["#Hud"]}
class AutoInjector : public Engine::Component {
public:
    std::vector<Engine::Component*> injectedBehaviors;

    static void DeclareFields(Engine::FieldTable<AutoInjector>& f) {
        f.Field("injectedBehaviors", &AutoInjector::injectedBehaviors);
    }

    void OnCreate() override;
};

}  // namespace Rollshot::Composition
