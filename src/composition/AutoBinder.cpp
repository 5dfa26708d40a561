#include "src/composition/AutoBinder.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "src/composition/InjectionContainer.h"

namespace Rollshot::Composition {

void AutoBinder::OnCreate() {
    Injector& injector = InjectionContainer::Instance().Injector();
    for (size_t i = 0; i < infos.size(); ++i) {
        Engine::Component* behaviour = infos[i].Behaviour();
        if (!behaviour) {
            throw std::invalid_argument(
                fmt::format("AutoBinder on {}: infos[{}].Behaviour is not set", Name(), i));
        }
        ObjectRef obj(behaviour);
        injector.Bind(obj, infos[i].Id());
        _bound.push_back(obj);
    }
}

void AutoBinder::OnDestroy() {
    Injector& injector = InjectionContainer::Instance().Injector();
    for (const ObjectRef& obj : _bound) {
        injector.Unbind(obj);
    }
    _bound.clear();
}

}  // namespace Rollshot::Composition
