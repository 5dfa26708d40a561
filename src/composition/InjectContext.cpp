/*
 * Ties a scope's bindings to the life of its component: set-up fetches the shared injector and
 * lets the derived class bind, the later start reports what is still missing, and destruction
 * unbinds everything recorded in between.
 */
#include "src/composition/InjectContext.h"

namespace Rollshot::Composition {

void InjectContext::OnSetup() {
    _activeBinds.clear();
    _container = InjectionContainer::SharedInstance();
    _injector = &_container->Injector();
    OnInjectStart();
}

void InjectContext::OnPostSetup() {
    if (_injector) {
        // Called for its log output; the result is not used, so missing injections do not stop the
        // start.
        _injector->HasResolvedAll();
    }
}

void InjectContext::OnContextDestroy() {
    if (!_injector) {
        return;  // its set-up never ran
    }
    for (const BindInfo& info : _activeBinds) {
        _injector->Unbind(info.Obj);
    }
}

void InjectContext::Inject(const ObjectRef& obj) {
    _injector->Inject(obj);
}

void InjectContext::Bind(const ObjectRef& obj, const std::string& id) {
    BindUnder(obj, id);
}

void InjectContext::BindUnder(const ObjectRef& objAsType, const std::string& id) {
    _injector->Bind(objAsType, id);
    // Recorded only after the injector has accepted it: a rejected duplicate throws first, so
    // teardown never unbinds a binding made elsewhere.
    _activeBinds.push_back(BindInfo{objAsType, objAsType.Type()});
}

void InjectContext::InjectAndBind(const ObjectRef& obj, const std::string& id) {
    Inject(obj);
    Bind(obj, id);
}

}  // namespace Rollshot::Composition
