/*
 * Builds and searches a tree in which each object owns its children and components. Changes to an
 * object placed in a scene are passed on to the Runtime, while templates and unplaced objects only
 * update their own data. Attaching sets the back pointer and version before the Runtime hears of
 * the component.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Runtime.h"

namespace Engine {

std::unique_ptr<SceneObject> SceneObject::CreateTemplate(std::string name) {
    auto object = std::make_unique<SceneObject>(std::move(name));
    object->_isTemplate = true;
    return object;
}

SceneObject::SceneObject(std::string name) : _transform(*this), _name(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children before components, so that nothing below refers to a component that is gone.
    _children.clear();
    _components.clear();
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    if (_scene && !_isTemplate) {
        Runtime::Instance().OnActiveChanged(*this);
    }
}

SceneObject& SceneObject::CreateChild(std::string name) {
    if (_isTemplate || !_scene) {
        auto child = std::make_unique<SceneObject>(std::move(name));
        // Inherited, so that objects created below a template stay out of the Runtime too.
        child->_isTemplate = _isTemplate;
        child->_parent = this;
        _children.push_back(std::move(child));
        return *_children.back();
    }
    return Runtime::Instance().Place(std::make_unique<SceneObject>(std::move(name)), &_transform);
}

SceneObject* SceneObject::Find(std::string_view path) const {
    // Ends the recursion: the last name leaves an empty rest, so "a/" finds the same object as
    // "a".
    if (path.empty()) {
        return const_cast<SceneObject*>(this);
    }
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Siblings may share a name: for "a/b", when the first "a" has no "b", the next "a" is tried.
    for (const auto& child : _children) {
        if (child->_name == head && !child->IsDestroyed()) {
            if (SceneObject* found = child->Find(rest)) {
                return found;
            }
        }
    }
    return nullptr;
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref._object = this;
    _components.push_back(std::move(component));
    ++_componentVersion;
    if (_scene && !_isTemplate) {
        Runtime::Instance().OnComponentAttached(ref);
    }
    return ref;
}

}  // namespace Engine
