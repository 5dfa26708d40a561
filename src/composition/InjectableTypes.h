#pragma once

#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/TypeKey.h"
#include "src/composition/InjectionTable.h"

namespace Rollshot::Composition {

// Every class the injector may meet as an object's run-time class, with the builder of its
// injection points. Inject reads an object's points by its run-time class, so a class injected
// through a base pointer (a component listed in an AutoInjector, say) must be registered; the
// injector's templates register the static types they are called with.
class InjectableTypes {
public:
    using Builder = void (*)(std::vector<InjectFieldInfo>& out);

    static void Add(Engine::TypeKey type, Builder builder);
    // Null when the class was never registered.
    static Builder Find(Engine::TypeKey type);
};

// Makes T known to the injector (and, for a component, to content as well).
template <typename T>
void RegisterInjectable() {
    static const bool registered = [] {
        InjectableTypes::Add(Engine::TypeKey::Of<T>(), &BuildInjectionTable<T>);
        if constexpr (std::is_base_of_v<Engine::Component, T>) {
            Engine::ClassRegistry::Register<T>();
        }
        return true;
    }();
    (void)registered;
}

}  // namespace Rollshot::Composition
