#include "engine/render/AnimatedProperty.h"

#include <memory>
#include <vector>

namespace Engine {
namespace {

std::vector<std::unique_ptr<AnimatedProperty>>& Registry() {
    static std::vector<std::unique_ptr<AnimatedProperty>> registry;
    return registry;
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

const AnimatedProperty* AnimatedProperties::Find(std::string_view component,
                                                 std::string_view property) {
    for (const auto& p : Registry()) {
        if (p->component == component && p->property == property) {
            return p.get();
        }
    }
    return nullptr;
}

}  // namespace Engine
