#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Engine {

// A float that animation clips may drive, named by the class that holds it and a property name
// ("Transform" "localScale.x", "Image" "color.a"). Each library registers the properties of its
// own classes, so clips reach user-interface properties without the animator knowing them.
struct AnimatedProperty {
    std::string component;
    std::string property;
    // The holder on `object` (its Transform, or its first component of the class), or null.
    std::function<void*(SceneObject& object, Object*& owner)> find;
    std::function<void(void* holder, float value)> set;
    std::function<float(void* holder)> get;
};

class AnimatedProperties {
public:
    // `component` is the class's name in content. T is Transform or a component class.
    template <typename T>
    static void Register(std::string component, std::string property, std::function<float(T&)> get,
                         std::function<void(T&, float)> set) {
        AnimatedProperty p;
        p.component = std::move(component);
        p.property = std::move(property);
        if constexpr (std::is_same_v<T, Transform>) {
            p.find = [](SceneObject& object, Object*& owner) -> void* {
                owner = &object;
                return &object.GetTransform();
            };
        } else {
            p.find = [](SceneObject& object, Object*& owner) -> void* {
                T* c = object.GetComponent<T>();
                owner = c;
                return c;
            };
        }
        p.set = [set = std::move(set)](void* holder, float v) { set(*static_cast<T*>(holder), v); };
        p.get = [get = std::move(get)](void* holder) { return get(*static_cast<T*>(holder)); };
        Add(std::move(p));
    }
    // Null when nothing registered that pair.
    static const AnimatedProperty* Find(std::string_view component, std::string_view property);

private:
    static void Add(AnimatedProperty property);
};

}  // namespace Engine
