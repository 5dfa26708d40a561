#pragma once

namespace Engine {
class SceneObject;
}

namespace Rollshot::Combat {

// The unit this unit pursues.
class IUnitTarget {
public:
    virtual ~IUnitTarget() = default;
    virtual Engine::SceneObject* Target() const = 0;
    virtual void SetTarget(Engine::SceneObject* target) = 0;
};

}  // namespace Rollshot::Combat
