#include "src/composition/AutoInjector.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "src/composition/InjectionContainer.h"

namespace Rollshot::Composition {

void AutoInjector::OnCreate() {
    Injector& injector = InjectionContainer::Instance().Injector();
    for (size_t i = 0; i < injectedBehaviors.size(); ++i) {
        Engine::Component* behaviour = injectedBehaviors[i];
        if (!behaviour) {
            throw std::invalid_argument(
                fmt::format("AutoInjector on {}: injectedBehaviors[{}] is not set", Name(), i));
        }
        injector.Inject(behaviour);
    }
}

}  // namespace Rollshot::Composition
