#pragma once

#include <any>

namespace Engine {
class SceneObject;
}

namespace Rollshot::Combat {

// One hit: who dealt it and how hard.
struct DamageInfo {
    Engine::SceneObject* Origin = nullptr;  // the attacker's root object
    float DamagePoints = 0;

    // The DamageInfo carried by ApplyDamage's parameters: held by value, or by pointer (the
    // damage pass passes a pointer so that a hit allocates nothing). Anything else throws
    // std::bad_any_cast.
    static const DamageInfo& FromParameters(const std::any& parameters) {
        if (const auto* pointer = std::any_cast<const DamageInfo*>(&parameters)) {
            if (*pointer) {
                return **pointer;
            }
            throw std::bad_any_cast();
        }
        return std::any_cast<const DamageInfo&>(parameters);
    }
};

}  // namespace Rollshot::Combat
