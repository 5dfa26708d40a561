#pragma once

#include <array>
#include <functional>
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/CollisionMatrix.h"

namespace Engine {
class Collider;
class SceneObject;
}  // namespace Engine

namespace Rollshot::Combat {

class IUnitTeamController;

// Gathers, every frame, the enemy units whose hit colliders lie within a radius and a viewing
// cone around its object's forward.
class UnitDetectionController : public Engine::Component {
public:
    static constexpr int ResultCapacity = 512;
    using Filter = std::function<bool(Engine::SceneObject&)>;

    int DetectCount() const { return _detectCount; }
    // The detected units' roots; the first DetectCount entries are this frame's. Entries whose
    // object has gone read null.
    std::span<const Engine::Weak<Engine::SceneObject>> Results() const { return _filteredResults; }

    // The nearest detected unit within maxDistance of `center` that the filter accepts (the
    // filter is asked only about candidates nearer than the best so far). Ties keep the earlier.
    Engine::SceneObject* GetNearestTarget(Engine::Vec3 center, const Filter& filter,
                                          float maxDistance) const;
    bool IsInRange(const Engine::SceneObject* target) const;
    void Clear();

    virtual float GetRadius() const = 0;
    // Full width of the viewing cone, in degrees.
    virtual float GetVisibilityAngle() const = 0;

    void OnCreate() override;
    void Update() override;

private:
    int _detectCount = 0;
    std::array<Engine::Collider*, ResultCapacity> _unfilteredResults{};
    std::array<Engine::Weak<Engine::SceneObject>, ResultCapacity> _filteredResults;
    Engine::LayerMask _hitTargetLayer = 0;
    IUnitTeamController* _unitTeamController = nullptr;
    Engine::Transform* _transform = nullptr;
};

}  // namespace Rollshot::Combat
