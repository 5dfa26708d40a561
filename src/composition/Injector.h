#pragma once

#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/TypeKey.h"
#include "src/composition/InjectFieldInfo.h"
#include "src/composition/InjectTypeCache.h"
#include "src/composition/InjectionException.h"
#include "src/composition/ObjectRef.h"

namespace Rollshot::Composition {

// The one registry of services: objects are bound under a type (and maybe an id); injecting an
// object fills its declared fields from what is bound, now or, for what is not bound yet, the
// moment it is. Types match exactly: an object bound under its class is not found through an
// interface it implements. Holds references only. Main thread only; calls from OnReady and
// OnUnbind back into the injector are fine.
//
// A pointer converts to an ObjectRef of the object's run-time class, so Bind(obj) binds under
// that class, and Bind<IService>(obj) under the named type.
class Injector {
public:
    Injector();
    Injector(const Injector&) = delete;
    Injector& operator=(const Injector&) = delete;

    // Binds under obj.Type() (a pointer: its run-time class); an empty id binds without id.
    // Throws InjectionException for a duplicate. Then fills what was waiting for it.
    void Bind(const ObjectRef& obj, const std::string& id = {});
    template <typename T>
    void Bind(std::type_identity_t<T>* obj, const std::string& id = {}) {
        Bind(ObjectRef::As<T>(obj), id);
    }

    // Removes the binding of the object under obj.Type(), with or without id, then calls its
    // OnUnbind. Throws InjectionException when it was not bound under that type.
    void Unbind(const ObjectRef& obj);
    template <typename T>
    void Unbind(std::type_identity_t<T>* obj) {
        Unbind(ObjectRef::As<T>(obj));
    }

    // The object bound under T (and `id`), or null.
    template <typename T>
    T* Get(const std::string& id = {}) {
        const ObjectRef* found = Lookup(Engine::TypeKey::Of<T>(), id);
        return found ? static_cast<T*>(found->Address()) : nullptr;
    }

    // Fills the declared fields of the object's run-time class. Calls OnReady at once when
    // nothing is missing; otherwise the Bind that supplies the last missing field does.
    void Inject(const ObjectRef& obj);

    // A new, injected, unbound T (tracked through the returned owner).
    template <typename T>
    std::shared_ptr<T> Instantiate() {
        auto obj = std::make_shared<T>();
        Inject(ObjectRef(obj));
        return obj;
    }

    // Logs "Class {0} is missing injection of type {1}" for every pending injection; true when
    // there is none.
    bool HasResolvedAll();

    size_t PendingCount() const { return _pendingInjections.size(); }

    // Bindings without id: type -> objects in binding order.
    class Registry {
    public:
        void Add(const ObjectRef& obj);
        void Remove(const ObjectRef& obj);
        const ObjectRef* Get(Engine::TypeKey type) const;
        bool Contains(const ObjectRef& obj) const;

    private:
        std::unordered_map<Engine::TypeKey, std::vector<ObjectRef>> _map;
    };

    // Bindings with id: type -> (id -> object), in binding order.
    class IdRegistry {
    public:
        void Add(const ObjectRef& obj, const std::string& id);
        void Remove(const ObjectRef& obj);
        const ObjectRef* Get(Engine::TypeKey type, const std::string& id) const;
        bool Contains(const ObjectRef& obj) const;

    private:
        std::unordered_map<Engine::TypeKey, std::vector<std::pair<std::string, ObjectRef>>> _map;
    };

    struct PendingInjection {
        ObjectRef Obj;  // as its run-time class
        const Rollshot::Composition::InjectFieldInfo* InjectFieldInfo;

        bool operator==(const PendingInjection& other) const {
            return Obj.SameObject(other.Obj) && InjectFieldInfo == other.InjectFieldInfo;
        }
    };

private:
    const ObjectRef* Lookup(Engine::TypeKey type, const std::string& id) const;
    bool TryResolveField(const ObjectRef& obj, const InjectFieldInfo& info);
    bool Resolve(const ObjectRef& obj, const InjectFieldInfo& info) const;
    bool HasPendingInjection(const ObjectRef& obj) const;
    void NotifyUnbind(const ObjectRef& obj);
    // Objects that no longer exist wait for nothing: their entries go.
    void DropDeadPending();

    Registry _registry;
    IdRegistry _idRegistry;
    InjectTypeCache _injectTypeCache;
    std::vector<PendingInjection> _pendingInjections;
    std::deque<ObjectRef> _resolvedQueue;
    std::string _warningPendingInjectionMessage;
};

}  // namespace Rollshot::Composition
