#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/TypeKey.h"
#include "src/composition/IInjectionReady.h"
#include "src/composition/IUnbind.h"
#include "src/composition/InjectableTypes.h"

namespace Rollshot::Composition {

// An object as the injector handles it: its address seen as one type (the type it is bound
// under), its run-time class, its IInjectionReady and IUnbind sides, and whether it still
// exists. Engine objects (components, anything deriving from Engine::Object) and objects given as
// shared_ptr are tracked; a plain pointer to anything else must outlive its pending injections.
class ObjectRef {
public:
    // The object seen as its run-time class (polymorphic classes) or as U.
    template <typename U>
    ObjectRef(U* object)  // NOLINT: implicit, so that Bind(obj) and Inject(obj) read naturally
        : ObjectRef(object, ClassOf(object)) {
        static_assert(!std::is_const_v<U>, "the injector writes into objects: pass non-const");
        RegisterInjectable<U>();
        _address = _classAddress;
    }
    // The same, tracked through its owner.
    template <typename U>
    ObjectRef(const std::shared_ptr<U>& object)  // NOLINT: implicit, as above
        : ObjectRef(object.get()) {
        if (_tracking == Tracking::None && object) {
            _owner = object;
            _tracking = Tracking::Owner;
        }
    }

    // The object seen as T (bound under T).
    template <typename T>
    static ObjectRef As(std::type_identity_t<T>* object) {
        RegisterInjectable<T>();
        ObjectRef ref(object, Engine::TypeKey::Of<T>());
        ref._address = object;
        return ref;
    }

    // The same object seen as its run-time class.
    ObjectRef AsClass() const {
        ObjectRef ref = *this;
        ref._type = _class;
        ref._address = _classAddress;
        return ref;
    }

    bool IsNull() const { return _classAddress == nullptr; }
    // The object's address, converted to Type().
    void* Address() const { return _address; }
    Engine::TypeKey Type() const { return _type; }
    // Its run-time class, and its address as that class.
    Engine::TypeKey Class() const { return _class; }
    void* ClassAddress() const { return _classAddress; }
    IInjectionReady* Ready() const { return _ready; }
    IUnbind* Unbinder() const { return _unbind; }
    // Same object (whatever type it is seen as). A tracked object is told apart from one made
    // later at the same address by its life token or owner.
    bool SameObject(const ObjectRef& other) const {
        if (_classAddress != other._classAddress || _tracking != other._tracking) {
            return false;
        }
        switch (_tracking) {
            case Tracking::Token:
                return !_token.owner_before(other._token) && !other._token.owner_before(_token);
            case Tracking::Owner:
                return !_owner.owner_before(other._owner) && !other._owner.owner_before(_owner);
            case Tracking::None:
                break;
        }
        return true;
    }

    // The object's memory is still there (untracked objects: assumed).
    bool Exists() const {
        switch (_tracking) {
            case Tracking::Token:
                return !_token.expired();
            case Tracking::Owner:
                return !_owner.expired();
            case Tracking::None:
                break;
        }
        return true;
    }
    // It exists and is not flagged for destruction.
    bool Alive() const {
        if (_tracking == Tracking::Token) {
            auto token = _token.lock();
            return token && !token->destroyed;
        }
        return Exists();
    }

private:
    enum class Tracking { None, Token, Owner };

    template <typename U>
    static Engine::TypeKey ClassOf(U* object) {
        if constexpr (std::is_polymorphic_v<U>) {
            if (object) {
                return Engine::TypeKey::OfObject(*object);
            }
        }
        return Engine::TypeKey::Of<U>();
    }

    template <typename U>
    ObjectRef(U* object, Engine::TypeKey type) : _type(type), _class(ClassOf(object)) {
        if constexpr (std::is_polymorphic_v<U>) {
            if (object) {
                _classAddress = dynamic_cast<void*>(object);
                _ready = dynamic_cast<IInjectionReady*>(object);
                _unbind = dynamic_cast<IUnbind*>(object);
                if (auto* engineObject = dynamic_cast<const Engine::Object*>(object)) {
                    _token = engineObject->LifeToken();
                    _tracking = Tracking::Token;
                }
            }
        } else {
            _classAddress = object;
        }
    }

    void* _address = nullptr;
    void* _classAddress = nullptr;
    Engine::TypeKey _type;
    Engine::TypeKey _class;
    IInjectionReady* _ready = nullptr;
    IUnbind* _unbind = nullptr;
    Tracking _tracking = Tracking::None;
    std::weak_ptr<const Engine::Detail::LifeToken> _token;
    std::weak_ptr<const void> _owner;
};

}  // namespace Rollshot::Composition
