#include "src/gameplay/combat/UnitDetectionController.h"

#include <limits>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "src/gameplay/combat/IUnitTeamController.h"
#include "src/gameplay/combat/Units.h"

namespace Rollshot::Combat {

void UnitDetectionController::OnCreate() {
    _transform = &GetTransform();
    _unitTeamController = GetComponent<IUnitTeamController>();
    _hitTargetLayer = Engine::LayerBit(Engine::Layers::NameToLayer("HitTarget"));
}

void UnitDetectionController::Update() {
    if (!_transform) {
        return;
    }
    const Engine::Vec3 position = _transform->Position();
    int n = Engine::Physics::Instance().OverlapSphere(position, GetRadius(), _unfilteredResults,
                                                      _hitTargetLayer);
    Engine::Vec3 forward = _transform->Forward();
    forward.y = 0;
    const float visibility = GetVisibilityAngle();
    int k = 0;
    for (int i = 0; i < n; ++i) {
        Engine::SceneObject& root =
            RootOf(_unfilteredResults[static_cast<size_t>(i)]->GetSceneObject());
        auto* team = root.GetComponent<IUnitTeamController>();
        if (!team || (_unitTeamController && team->TeamData() == _unitTeamController->TeamData())) {
            continue;
        }
        Engine::Vec3 toTarget = root.GetTransform().Position() - position;
        toTarget.y = 0;
        float angle = Engine::Vec3::Angle(forward, toTarget);
        if (2.0f * angle <= visibility) {
            _filteredResults[static_cast<size_t>(k)].Reset(&root);
            ++k;
        }
    }
    _detectCount = k;
}

Engine::SceneObject* UnitDetectionController::GetNearestTarget(Engine::Vec3 center,
                                                               const Filter& filter,
                                                               float maxDistance) const {
    if (_detectCount <= 0) {
        return nullptr;
    }
    Engine::SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < _detectCount; ++i) {
        Engine::SceneObject* candidate = _filteredResults[static_cast<size_t>(i)].Get();
        if (!candidate) {
            continue;
        }
        float d = Engine::Vec3::Distance(center, candidate->GetTransform().Position());
        if (d < bestDistance && d <= maxDistance && (!filter || filter(*candidate))) {
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}

bool UnitDetectionController::IsInRange(const Engine::SceneObject* target) const {
    if (!target) {
        return false;
    }
    for (int i = 0; i < _detectCount; ++i) {
        if (_filteredResults[static_cast<size_t>(i)].Get() == target) {
            return true;
        }
    }
    return false;
}

void UnitDetectionController::Clear() {
    _unfilteredResults.fill(nullptr);
    _detectCount = 0;
}

}  // namespace Rollshot::Combat
