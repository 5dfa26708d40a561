#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "src/composition/Context.h"
#include "src/composition/InjectionContainer.h"
#include "src/composition/Injector.h"

namespace Rollshot::Composition {

// A context that binds and injects the services of its scope in the process's injector, and
// unbinds what it bound when it is destroyed. Concrete contexts override OnInjectStart only.
class InjectContext : public Rollshot::Composition::Context {
public:
    struct BindInfo {
        ObjectRef Obj;
        Engine::TypeKey Type;
    };

    // Every binding made through this context, in binding order.
    const std::vector<BindInfo>& ActiveBinds() const { return _activeBinds; }

protected:
    void OnSetup() final;
    void OnPostSetup() override;
    void OnContextDestroy() override;
    // Binds and injects the scope's services.
    virtual void OnInjectStart() {}

    void Inject(const ObjectRef& obj);
    // Under obj.Type() (a pointer: its run-time class).
    void Bind(const ObjectRef& obj, const std::string& id = {});
    template <typename T>
    void Bind(std::type_identity_t<T>* obj, const std::string& id = {}) {
        BindUnder(ObjectRef::As<T>(obj), id);
    }
    void InjectAndBind(const ObjectRef& obj, const std::string& id = {});
    template <typename T>
    void InjectAndBind(std::type_identity_t<T>* obj, const std::string& id = {}) {
        Inject(obj);
        Bind<T>(obj, id);
    }
    // A new, injected, unbound T, owned by this context (it lives as long as the context's
    // component).
    template <typename T>
    T& Instantiate() {
        std::shared_ptr<T> obj = _injector->Instantiate<T>();
        _owned.push_back(obj);
        return *obj;
    }
    template <typename T>
    T& InstantiateAndBind(const std::string& id = {}) {
        T& obj = Instantiate<T>();
        Bind<T>(&obj, id);
        return obj;
    }

    Injector& GetInjector() const { return *_injector; }

private:
    void BindUnder(const ObjectRef& objAsType, const std::string& id);

    std::shared_ptr<InjectionContainer> _container;  // kept: unbinding goes to the same injector
    Injector* _injector = nullptr;
    std::vector<BindInfo> _activeBinds;
    std::vector<std::shared_ptr<void>> _owned;
};

}  // namespace Rollshot::Composition
