#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeKey.h"

namespace Engine {

class Scene;

// An object of a scene (or of a template) with a transform, components and children, which it
// owns.
class SceneObject : public Object {
public:
    // A free-standing template: never updated, only copied by Instantiate.
    static std::unique_ptr<SceneObject> CreateTemplate(std::string name);

    explicit SceneObject(std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene* GetScene() const { return _scene; }
    bool IsTemplate() const { return _isTemplate; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Deactivating disables the components of the hierarchy and stops their routines.
    void SetActive(bool active);

    SceneObject* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return _children; }
    // A new active child at the parent's origin.
    SceneObject& CreateChild(std::string name);
    // A descendant by a path of names separated by '/', or null.
    SceneObject* Find(std::string_view path) const;

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args);
    // The first component that is a T (a class or an interface it implements).
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    void GetComponents(std::vector<T*>& out) const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    // Changes whenever a component joins the object or is destroyed, so that a lookup cached
    // from it knows when to look again.
    std::uint32_t ComponentVersion() const { return _componentVersion; }

    // Attaches a component made elsewhere (the asset loader, Instantiate).
    Component& AttachComponent(std::unique_ptr<Component> component);

private:
    friend class Transform;
    friend class SceneGraph;
    friend class Runtime;
    friend class Scene;

    // What the per-frame passes read of every object (its parent, its pose, its components'
    // version) comes first, so that it shares one cache line.
    SceneObject* _parent = nullptr;
    std::uint32_t _componentVersion = 0;
    int _layer = 0;
    Transform _transform;
    std::string _name;
    Scene* _scene = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;  // true once placed in a scene and active up to the root
    bool _isTemplate = false;
    bool _building = false;  // created by a batch (Instantiate, scene load): callbacks wait
};

template <typename T, typename... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    ClassRegistry::Register<T>();  // so that Instantiate can copy it
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AttachComponent(std::move(component));
    return ref;
}

template <typename T>
T* SceneObject::GetComponent() const {
    for (const auto& c : _components) {
        if (c->IsDestroyed()) {
            continue;
        }
        if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <typename T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : _components) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) {
            out.push_back(t);
        }
    }
}

template <typename T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy && !_isTemplate) {
        return nullptr;
    }
    if (T* t = GetComponent<T>()) {
        return t;
    }
    for (const auto& child : _children) {
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) {
            return t;
        }
    }
    return nullptr;
}

template <typename T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy && !_isTemplate) {
        return;
    }
    GetComponents<T>(out);
    for (const auto& child : _children) {
        child->GetComponentsInChildren<T>(out, includeInactive);
    }
}

template <typename T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->_parent) {
        if (T* t = o->GetComponent<T>()) {
            return t;
        }
    }
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _object->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
    return _object->GetComponentInParent<T>();
}

}  // namespace Engine
