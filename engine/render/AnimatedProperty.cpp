/*
 * Keeps a registry of animatable properties, looked up by component and property name, and fills
 * in those of Transform. Find registers the Transform entries on its first call and then searches
 * in order, while Add replaces an entry with the same pair of names or appends one. Each Transform
 * entry is a getter and setter for a single float.
 */
#include "engine/render/AnimatedProperty.h"

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace Engine {
namespace {

// Gives a reference so that one axis can be written in place; Of takes a copy and so also reads
// from temporaries.
float& At(Vec3& v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}
float Of(Vec3 v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

// The Transform's own properties are always there.
void RegisterTransformProperties() {
    using T = Transform;
    auto axis = [](std::string base, int i) { return base + "." + "xyz"[i]; };
    // The whole scale at once, for pop-ins.
    AnimatedProperties::Register<T>(
        "Transform", "localScale", [](T& t) { return t.LocalScale().x; },
        [](T& t, float v) {
            // Makes the scale uniform: reading (1, 2, 3) gives 1, and writing 1 back gives (1, 1,
            // 1).
            t.SetLocalScale({v, v, v});
        });
    for (int i = 0; i < 3; ++i) {
        // The lambdas outlive the loop, so they capture the index by value.
        AnimatedProperties::Register<T>(
            "Transform", axis("localPosition", i), [i](T& t) { return Of(t.LocalPosition(), i); },
            [i](T& t, float v) {
                // Reads the whole vector first, so that writing one axis leaves the other two as
                // they were.
                Vec3 p = t.LocalPosition();
                At(p, i) = v;
                t.SetLocalPosition(p);
            });
        AnimatedProperties::Register<T>(
            "Transform", axis("localScale", i), [i](T& t) { return Of(t.LocalScale(), i); },
            [i](T& t, float v) {
                Vec3 s = t.LocalScale();
                At(s, i) = v;
                t.SetLocalScale(s);
            });
        AnimatedProperties::Register<T>(
            "Transform", axis("localEulerAngles", i),
            [i](T& t) { return Of(t.LocalEulerAngles(), i); },
            [i](T& t, float v) {
                Vec3 e = t.LocalEulerAngles();
                At(e, i) = v;
                t.SetLocalEulerAngles(e);
            });
    }
}

// Created on first use, so registration during static initialization works. Entries are held by
// pointer so that the addresses Find returns survive growth of the vector.
std::vector<std::unique_ptr<AnimatedProperty>>& Registry() {
    static std::vector<std::unique_ptr<AnimatedProperty>> registry;
    return registry;
}

void EnsureTransformProperties() {
    static bool done = false;
    if (!done) {
        done = true;
        RegisterTransformProperties();
    }
}

}  // namespace

void AnimatedProperties::Add(AnimatedProperty property) {
    for (auto& p : Registry()) {
        if (p->component == property.component && p->property == property.property) {
            *p = std::move(property);  // registering twice keeps one entry
            return;
        }
    }
    Registry().push_back(std::make_unique<AnimatedProperty>(std::move(property)));
}

// Null means no such property. The match is exact, including the axis suffix, as in
// "localPosition.y".
const AnimatedProperty* AnimatedProperties::Find(std::string_view component,
                                                 std::string_view property) {
    EnsureTransformProperties();
    for (const auto& p : Registry()) {
        if (p->component == component && p->property == property) {
            return p.get();
        }
    }
    return nullptr;
}

}  // namespace Engine
